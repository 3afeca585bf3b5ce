# Finds the FreeImage library, which ships neither a CMake package nor a pkg-config file.
# Result: FreeImage_FOUND and the imported target FreeImage::FreeImage.
find_path(FreeImage_INCLUDE_DIR FreeImage.h)
find_library(FreeImage_LIBRARY NAMES freeimage FreeImage)

if(FreeImage_INCLUDE_DIR AND EXISTS ${FreeImage_INCLUDE_DIR}/FreeImage.h)
  file(STRINGS ${FreeImage_INCLUDE_DIR}/FreeImage.h _freeimage_version_lines
       REGEX "^#define FREEIMAGE_(MAJOR|MINOR|RELEASE)_VERSION[ \t]+[0-9]+")
  foreach(_part MAJOR MINOR RELEASE)
    string(REGEX REPLACE ".*FREEIMAGE_${_part}_VERSION[ \t]+([0-9]+).*" "\\1" _freeimage_${_part} "${_freeimage_version_lines}")
  endforeach()
  set(FreeImage_VERSION "${_freeimage_MAJOR}.${_freeimage_MINOR}.${_freeimage_RELEASE}")
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(FreeImage
  REQUIRED_VARS FreeImage_LIBRARY FreeImage_INCLUDE_DIR
  VERSION_VAR FreeImage_VERSION)

if(FreeImage_FOUND AND NOT TARGET FreeImage::FreeImage)
  add_library(FreeImage::FreeImage UNKNOWN IMPORTED)
  set_target_properties(FreeImage::FreeImage PROPERTIES
    IMPORTED_LOCATION ${FreeImage_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${FreeImage_INCLUDE_DIR})
endif()
mark_as_advanced(FreeImage_INCLUDE_DIR FreeImage_LIBRARY)
