# The sound-event model file writer, for the tests, the benchmarks and the fuzz seeds.
if(NOT TARGET keldra_sed_model_writer)
  add_library(keldra_sed_model_writer STATIC
    ${CMAKE_CURRENT_LIST_DIR}/SedModelWriter.cpp ${CMAKE_CURRENT_LIST_DIR}/SedModelWriter.h)
  target_include_directories(keldra_sed_model_writer PUBLIC ${PROJECT_SOURCE_DIR}/tests)
endif()
