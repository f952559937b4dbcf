# Builders of picture files as the camera writes them: plain C++, shared by the tests, the
# benchmarks and the fuzz targets, whichever of them the build has.
if(NOT TARGET keldra_picture_fixtures)
  set(dir ${CMAKE_CURRENT_LIST_DIR})
  add_library(keldra_picture_fixtures STATIC
    ${dir}/AcousticPicture.cpp ${dir}/AcousticPicture.h
    ${dir}/AcousticPictureBuilder.cpp ${dir}/AcousticPictureBuilder.h
    ${dir}/JpegFixture.cpp ${dir}/JpegFixture.h
    ${dir}/ThermalPicture.cpp ${dir}/ThermalPicture.h ${dir}/FileBytes.h)
  keldra_compile_apart(${dir}/ThermalPicture.cpp)
  target_include_directories(keldra_picture_fixtures PUBLIC ${PROJECT_SOURCE_DIR}/tests)
endif()
# The writer's layout of a picture file as gtest expectations, for the tests only.
if(NOT TARGET keldra_picture_layout_check AND TARGET GTest::gtest)
  add_library(keldra_picture_layout_check STATIC
    ${CMAKE_CURRENT_LIST_DIR}/AcousticLayoutCheck.cpp ${CMAKE_CURRENT_LIST_DIR}/AcousticLayoutCheck.h)
  target_link_libraries(keldra_picture_layout_check PUBLIC keldra_picture_fixtures GTest::gtest)
endif()
