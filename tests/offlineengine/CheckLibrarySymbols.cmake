# cmake -DLIBRARY=<liboffline engine> -P CheckLibrarySymbols.cmake
# The shared library exports exactly the Offline interface, and imports no allocation function:
# the picture library works on caller memory only.
set(expected Offline_Aic_Pic_Decompose Offline_Aic_Pic_Generate Offline_Aic_Pic_Get_Size
             Offline_Pic_Decompose_V2 Offline_Pic_Generate_V2 Offline_Pic_Get_Raw_Add_Cow_1_Data
             Offline_Pic_Get_Size Offline_Get_Rule_Coordinate Offline_Pic_Cal_Object_Area
             Offline_Pic_Get_Additional_Info Offline_Pic_Get_Raw_Adddata Offline_Pic_Get_CalibrationInfo
             Offline_Pic_Get_CoordinateInfo Offline_Pic_Get_RawData Offline_Pic_Get_TempParamInfo
             Offline_Pic_Get_ThmJPEG Offline_Pic_Get_VisJPEG Offline_Pic_Set_ThmJPEG Offline_Pic_Set_VisJPEG
             Offline_Pic_Write_info
             Offline_Pic_Identification get_offine_pic_identify_form_table)
execute_process(COMMAND nm -D --defined-only --format=posix ${LIBRARY}
                OUTPUT_VARIABLE defined RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+ [TtWw] [^\n]*" functions "${defined}")
set(exported)
foreach(line IN LISTS functions)
  string(REGEX REPLACE " .*" "" name "${line}")
  if(NOT name MATCHES "^(_init|_fini)$")
    list(APPEND exported ${name})
  endif()
endforeach()
list(SORT exported)
list(SORT expected)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "exported functions: ${exported}\nexpected: ${expected}")
endif()

execute_process(COMMAND nm -D --undefined-only --format=posix ${LIBRARY} OUTPUT_VARIABLE undefined)
string(REGEX MATCHALL "(^|\n)(malloc|calloc|realloc|aligned_alloc|posix_memalign|_Znwm|_Znam|_ZnwmSt11align_val_t)[ @]"
       allocators "${undefined}")
if(allocators)
  message(FATAL_ERROR "the library imports allocation functions: ${allocators}")
endif()
