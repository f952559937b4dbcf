# Sample report pages and the outside readers of written documents, for the document writer's, the
# report model's and the report editor's tests and the writer's benchmark: whichever of them the
# build has includes this.
if(NOT TARGET keldra_report_samples)
  set(dir ${CMAKE_CURRENT_LIST_DIR})
  add_library(keldra_report_samples STATIC ${dir}/ReportSamples.cpp ${dir}/ReportSamples.h ${dir}/BlockedProcessor.h)
  target_include_directories(keldra_report_samples PUBLIC ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR})
  target_link_libraries(keldra_report_samples PUBLIC dovran_report_writer cplusplusx Qt5::Gui)
endif()
