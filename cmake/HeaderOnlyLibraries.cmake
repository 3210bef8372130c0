# CLI11 and nlohmann/json as the targets CLI11::CLI11 and nlohmann_json::nlohmann_json, on
# the host and in the MinGW cross build alike. A cross-compiler must not search /usr/include
# (the host's C library headers would mix in), so it sees the two header-only libraries
# through a folder that holds nothing but links to their folders.
if(CMAKE_CROSSCOMPILING)
  set(settingstool_header_links ${CMAKE_BINARY_DIR}/header-only-libraries)
  file(MAKE_DIRECTORY ${settingstool_header_links})
  foreach(folder CLI nlohmann)
    if(EXISTS /usr/include/${folder} AND NOT EXISTS ${settingstool_header_links}/${folder})
      file(CREATE_LINK /usr/include/${folder} ${settingstool_header_links}/${folder} SYMBOLIC)
    endif()
  endforeach()
  if(EXISTS ${settingstool_header_links}/CLI AND NOT TARGET CLI11::CLI11)
    add_library(CLI11::CLI11 INTERFACE IMPORTED)
    target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${settingstool_header_links})
  endif()
  if(EXISTS ${settingstool_header_links}/nlohmann AND NOT TARGET nlohmann_json::nlohmann_json)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
    target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${settingstool_header_links})
  endif()
else()
  find_package(CLI11 CONFIG QUIET)
  find_package(nlohmann_json CONFIG QUIET)
endif()
