# Compiler settings shared by every target of ours.
add_compile_options(-Wall -Wextra)
if(KELDRA_SANITIZE)
  add_compile_options(-fsanitize=${KELDRA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${KELDRA_SANITIZE})
endif()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
