# Indexing pictures, their value tables and labels.
target_sources(lumibook_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BadFileGuard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ColourProfile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DecodeBudget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExifOrientation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileBytes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeifBoxes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeifCanvas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeifDecoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeifHelper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeifProtocol.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JpegDcScans.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JpegDecoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MetadataBlocks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PictureDecoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PictureIndex.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TiffLayout.cpp)
target_sources(lumibook_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FullSizeWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LabelWidths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PictureBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frmEditImage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frmEditLabels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frmEditTables.cpp)

# The HEIF helper, a program of its own beside lumibook (HeifHelper.h).
add_executable(lumibook-heif ${CMAKE_CURRENT_LIST_DIR}/HeifHelperMain.cpp)
target_link_libraries(lumibook-heif PRIVATE lumibook_core)
set_target_properties(lumibook-heif PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
install(TARGETS lumibook-heif RUNTIME DESTINATION ${LUMIBOOK_HELPER_DESTINATION})
if(LUMIBOOK_FUZZ)
    # A helper that dies (as libheif makes it do on some files) does so at its own pace, and the program's side
    # notices it at one step or the next: coverage of those steps would make what the fuzzer explores depend on
    # timing.
    set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/HeifHelper.cpp ${CMAKE_CURRENT_LIST_DIR}/HeifProtocol.cpp
        DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTIES COMPILE_OPTIONS "-fno-sanitize=fuzzer-no-link")
endif()
