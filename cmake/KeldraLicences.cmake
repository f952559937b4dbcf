# The folder "Open Source Software Licenses" beside Keldra, which its About page opens: the licence
# texts of the Debian packages that the shipped programs link or carry, gathered at build time.
set(KELDRA_LICENCE_DIR "${CMAKE_BINARY_DIR}/bin/Open Source Software Licenses")
set(KELDRA_SHIPPED_BINARIES Keldra KeldraSetup Velmar offlineengine keldra_voice_output)
set(shipped_files)
foreach(target IN LISTS KELDRA_SHIPPED_BINARIES)
  list(APPEND shipped_files $<TARGET_FILE:${target}>)
endforeach()
add_custom_command(OUTPUT "${KELDRA_LICENCE_DIR}/index.txt"
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/gather_licences.sh ${KELDRA_LICENCE_DIR} ${shipped_files}
  DEPENDS ${KELDRA_SHIPPED_BINARIES} ${PROJECT_SOURCE_DIR}/scripts/gather_licences.sh
  COMMENT "Gathering the open-source licence texts"
  VERBATIM)
add_custom_target(keldra_licences DEPENDS "${KELDRA_LICENCE_DIR}/index.txt")
add_dependencies(keldra_runtime keldra_licences)
