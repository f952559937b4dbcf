# Fails when the picture library's link closure holds a widget library, or when the picture library
# or a library of ours in that closure refers to a symbol that one of the widget libraries defines
# (so a widget could not come in through a library linked further down either).
# cmake -DNM=<nm> -DLIBRARIES=<picture archive;archives it links> -DLINKED=<every name it links>
#       -DWIDGET_LIBRARIES=<Qt5Widgets.so;archive;...> -P CheckNoWidgets.cmake
cmake_policy(SET CMP0057 NEW)
set(widget_targets Qt5::Widgets zorvik chartkit_viewer dovran_picture_widgets)
foreach(linked IN LISTS LINKED)
  if(linked IN_LIST widget_targets)
    message(FATAL_ERROR "the picture library links the widget library ${linked} (its links: ${LINKED})")
  endif()
endforeach()

function(symbol_lines out)
  execute_process(COMMAND ${NM} ${ARGN} OUTPUT_VARIABLE symbols RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "nm ${ARGN} failed")
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Only strong definitions: inline functions and templates that every user emits itself are weak.
foreach(library IN LISTS WIDGET_LIBRARIES)
  if(library MATCHES "\\.so")
    symbol_lines(lines -D --defined-only ${library})
  else()
    symbol_lines(lines -g --defined-only ${library})
  endif()
  foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-f]* [TDBR] ([^@ ]+)")
      set("widget_symbol_${CMAKE_MATCH_1}" "${library}")
    endif()
  endforeach()
endforeach()

foreach(library IN LISTS LIBRARIES)
  symbol_lines(lines -u ${library})
  foreach(line IN LISTS lines)
    if(line MATCHES "^ *U ([^@ ]+)" AND DEFINED "widget_symbol_${CMAKE_MATCH_1}")
      message(FATAL_ERROR "${library} refers to ${CMAKE_MATCH_1} of ${widget_symbol_${CMAKE_MATCH_1}}")
    endif()
  endforeach()
endforeach()
list(LENGTH LIBRARIES checked)
message(STATUS "no widget library linked, and no widget symbol referred to by the ${checked} archives checked")
