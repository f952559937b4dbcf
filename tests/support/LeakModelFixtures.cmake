# The leak-rate model blob writer, for the tests, the benchmarks and the fuzz seeds.
if(NOT TARGET keldra_leak_model_fixtures)
  add_library(keldra_leak_model_fixtures STATIC
    ${CMAKE_CURRENT_LIST_DIR}/LeakModelBlob.cpp ${CMAKE_CURRENT_LIST_DIR}/LeakModelBlob.h)
  target_include_directories(keldra_leak_model_fixtures PUBLIC ${PROJECT_SOURCE_DIR}/tests)
endif()
