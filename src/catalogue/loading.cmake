# Picture loading, folder choice and moved pictures, and the drive, folder and file lists they share.
target_sources(lumibook_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BatchedWrites.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FolderListing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MovedPictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PictureLoading.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PictureTree.cpp)
target_sources(lumibook_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DriveList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FolderList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frmLoadFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frmReloadPictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frmSelectImages.cpp)
