# Indexing pictures, their value tables and labels.
target_sources(lumibook_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BadFileGuard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DecodeBudget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExifOrientation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeifDecoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JpegDcScans.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JpegDecoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PictureDecoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PictureIndex.cpp)
target_sources(lumibook_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FullSizeWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LabelWidths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PictureBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frmEditImage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frmEditLabels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frmEditTables.cpp)
