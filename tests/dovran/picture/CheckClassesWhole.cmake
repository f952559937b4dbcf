# Fails when a class or namespace of the picture library has a function defined in the picture
# widgets library: its declaration would sit in a header of the widget-free library, and a program
# linking that library alone would fail to link the moment it called the function.
# cmake -DNM=<nm> -DPICTURE=<picture archive> -DWIDGETS=<picture widgets archive> -P CheckClassesWhole.cmake
cmake_policy(SET CMP0057 NEW)
function(defined_scopes archive out)
  execute_process(COMMAND ${NM} -g -C --defined-only ${archive} OUTPUT_VARIABLE symbols RESULT_VARIABLE status
                  ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "nm ${archive} failed")
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  set(scopes "")
  foreach(line IN LISTS lines)
    # A strong definition of a function: its scope is the name up to the last "::" before the parameters.
    if(line MATCHES "^[0-9a-f]+ T ([A-Za-z_][A-Za-z0-9_:]*)::[A-Za-z_~][A-Za-z0-9_]*\\(")
      list(APPEND scopes "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES scopes)
  set(${out} "${scopes}" PARENT_SCOPE)
endfunction()

defined_scopes(${PICTURE} picture_scopes)
defined_scopes(${WIDGETS} widget_scopes)
foreach(scope IN LISTS widget_scopes)
  # Both define free functions of the project's namespace; a class or a namespace of its own belongs to one.
  if(NOT scope STREQUAL "Orlune" AND scope IN_LIST picture_scopes)
    message(FATAL_ERROR "the picture widgets define functions of ${scope}, whose other functions the picture "
                        "library defines: declare them in a header of the picture widgets")
  endif()
endforeach()
message(STATUS "no class or namespace straddles the picture library and the picture widgets")
