# Compiler settings shared by every target of ours.
add_compile_options(-Wall -Wextra)
if(KELDRA_SANITIZE)
  add_compile_options(-fsanitize=${KELDRA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  # LLVM's linker: the sanitized binaries are a hundred megabytes and more, and it links each in
  # less than half the processor time of the default one.
  add_link_options(-fsanitize=${KELDRA_SANITIZE} -fuse-ld=lld)
endif()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# The test command builds in batches of sources (CMAKE_UNITY_BUILD): each batch parses the Qt, Google
# Test and sanitizer headers once instead of once per file, which about halves a build from
# scratch on a small machine. GCC takes the batched files for headers and would warn of every test
# fixture kept in an unnamed namespace.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()

# keldra_compile_apart(<source>...): sources left out of the batches, as they define a name that a
# sibling file defines too (each in its own unnamed namespace) or include headers whose macros
# break others (X11).
function(keldra_compile_apart)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
