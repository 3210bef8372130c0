# The MSI of the Windows programs, made with wixl (Debian's wixl package) beside the ZIP.
# Included by packaging/CMakeLists.txt in a Windows build for installation.

find_program(WIXL wixl)
if(NOT WIXL)
  message(WARNING "wixl not found (Debian package wixl): no MSI is made")
  return()
endif()

set(MSI_PRODUCT_NAME "K-Serie Settingstool")
set(msi_file "${CMAKE_BINARY_DIR}/${SETTINGSTOOL_PACKAGE_NAME}-${PROJECT_VERSION}-windows-x64.msi")
# wixl takes a file's Source relative to the folder it runs in: the files are copied into one.
set(staging ${CMAKE_CURRENT_BINARY_DIR}/msi-files)
set(msi_programs)
set(msi_copies)
set(MSI_FILES "")
foreach(program SettingsTool settingsctl)
  if(TARGET ${program})
    list(APPEND msi_programs ${program})
    list(APPEND msi_copies COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}> ${staging}/${program}.exe)
    if(CMAKE_STRIP)
      list(APPEND msi_copies COMMAND ${CMAKE_STRIP} ${staging}/${program}.exe)
    endif()
    string(APPEND MSI_FILES "              <File Id=\"${program}.exe\" Name=\"${program}.exe\" Source=\"${program}.exe\"/>\n")
  endif()
endforeach()
foreach(extra ${MSI_EXTRA_FILES})
  get_filename_component(name "${extra}" NAME)
  list(APPEND msi_copies COMMAND ${CMAKE_COMMAND} -E copy ${extra} ${staging}/${name})
  string(APPEND MSI_FILES "              <File Id=\"${name}\" Name=\"${name}\" Source=\"${name}\"/>\n")
endforeach()

# The Start menu opens the window; without one (a companion-only build) there is no shortcut.
set(MSI_SHORTCUT "")
set(MSI_SHORTCUT_REF "")
if(TARGET SettingsTool)
  set(MSI_SHORTCUT [=[
      <Directory Id="ProgramMenuFolder">
        <Component Id="StartMenuShortcut" Guid="*">
          <Shortcut Id="StartMenuShortcut" Name="@MSI_PRODUCT_NAME@" Target="[INSTALLDIR]SettingsTool.exe"
                    WorkingDirectory="INSTALLDIR"/>
          <RegistryValue Root="HKCU" Key="Software\@CPACK_PACKAGE_VENDOR@\SettingsTool" Name="StartMenuShortcut"
                         Type="integer" Value="1" KeyPath="yes"/>
        </Component>
      </Directory>]=])
  string(CONFIGURE "${MSI_SHORTCUT}" MSI_SHORTCUT @ONLY)
  set(MSI_SHORTCUT_REF "      <ComponentRef Id=\"StartMenuShortcut\"/>")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/SettingsTool.wxs.in ${CMAKE_CURRENT_BINARY_DIR}/SettingsTool.wxs.configured @ONLY)
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/SettingsTool.wxs
     INPUT ${CMAKE_CURRENT_BINARY_DIR}/SettingsTool.wxs.configured)
add_custom_command(OUTPUT ${msi_file}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${staging}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${staging}
  ${msi_copies}
  COMMAND ${CMAKE_COMMAND} -E chdir ${staging}
          ${WIXL} --arch x64 --output ${msi_file} ${CMAKE_CURRENT_BINARY_DIR}/SettingsTool.wxs
  DEPENDS ${msi_programs} ${MSI_EXTRA_FILES} ${CMAKE_CURRENT_BINARY_DIR}/SettingsTool.wxs
  COMMENT "Making the MSI installer with wixl")
add_custom_target(msi ALL DEPENDS ${msi_file})
