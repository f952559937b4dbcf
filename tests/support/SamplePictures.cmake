# Realistic acoustic pictures and EXIF segments for the picture model's tests, its benchmark, its
# fuzz seeds and the samples folder: whichever of them the build has includes this.
if(NOT TARGET keldra_sample_pictures)
  include(${CMAKE_CURRENT_LIST_DIR}/PictureFixtures.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/LeakModelFixtures.cmake)
  set(dir ${CMAKE_CURRENT_LIST_DIR})
  add_library(keldra_sample_pictures STATIC
    ${dir}/ExifBuilder.cpp ${dir}/ExifBuilder.h
    ${dir}/SamplePictures.cpp ${dir}/SamplePictures.h)
  target_include_directories(keldra_sample_pictures PUBLIC ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR})
  target_link_libraries(keldra_sample_pictures PUBLIC keldra_picture_fixtures keldra_leak_model_fixtures engine_imaging Qt5::Gui)
endif()
