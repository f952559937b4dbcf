# Compiler settings shared by every target of ours.
add_compile_options(-Wall -Wextra)
if(KELDRA_SANITIZE)
  add_compile_options(-fsanitize=${KELDRA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  # LLVM's linker: the sanitized binaries are a hundred megabytes and more, and it links each in
  # less than half the processor time of the default one.
  add_link_options(-fsanitize=${KELDRA_SANITIZE} -fuse-ld=lld)
endif()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
