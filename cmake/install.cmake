# Installation into any prefix (cmake --install <build> --prefix <dir>):
#   lib/libzrv.so.<version>, its SONAME libzrv.so.0 and the development link libzrv.so
#   lib/libzrv_core.so and the reference back-end's layers, beside libzrv.so where the loader
#     looks first
#   bin/zrv-info
#   include/zrv_service.h, and zrv_dfti.h, zrv_vml.h, zrv_vsl.h for the math families,
#     zrv_blas_extensions.h and zrv_lapack_extensions.h for the BLAS and LAPACK extensions,
#     zrv_sparse_blas.h, zrv_sparse_solvers.h, zrv_data_fitting.h, zrv_pde.h, zrv_feast.h and
#     zrv_nonlinear.h for the sparse, fitting, PDE, eigensolver and nonlinear families
#   share/locale/{C,en_US}/zrv_msg.cat: the English message catalog, for the default locale (C,
#     when LANG is unset or C.*) and for en_US
#   lib/zrv_gnu_fortran.o and include/zrv_service.mod: the gfortran companion
#   share/doc/zrv/coverage.md: which functions the reference back-end provides
#   lib/pkgconfig/zrv.pc, zrv-gfortran.pc and lib/cmake/ZRV/: find_package(ZRV) gives ZRV::zrv,
#     ZRV::gfortran and ZRV::zrv-info
include(CMakePackageConfigHelpers)

install(TARGETS zrv zrv-info EXPORT ZRVTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/include/zrv_service.h ${CMAKE_SOURCE_DIR}/include/zrv_dfti.h
  ${CMAKE_SOURCE_DIR}/include/zrv_vml.h ${CMAKE_SOURCE_DIR}/include/zrv_vsl.h
  ${CMAKE_SOURCE_DIR}/include/zrv_blas_extensions.h ${CMAKE_SOURCE_DIR}/include/zrv_lapack_extensions.h
  ${CMAKE_SOURCE_DIR}/include/zrv_sparse_blas.h ${CMAKE_SOURCE_DIR}/include/zrv_sparse_solvers.h
  ${CMAKE_SOURCE_DIR}/include/zrv_data_fitting.h ${CMAKE_SOURCE_DIR}/include/zrv_pde.h
  ${CMAKE_SOURCE_DIR}/include/zrv_feast.h ${CMAKE_SOURCE_DIR}/include/zrv_nonlinear.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The gfortran companion: the object that selects the GNU interface layer, and the module.
install(FILES $<TARGET_OBJECTS:zrv_gnu_fortran_object> DESTINATION ${CMAKE_INSTALL_LIBDIR} RENAME zrv_gnu_fortran.o)
install(FILES ${ZRV_FORTRAN_MODULES}/zrv_service.mod DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# What the reference back-end provides, by family: the coverage report the build derives from the
# wrapped libraries' symbols.
install(FILES ${CMAKE_BINARY_DIR}/generated/reference/coverage.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The reference back-end. Its layers need the core, which they find beside themselves.
set(ZRV_REFERENCE_TARGETS ref_core ref_vexlo_thread ref_gnu_thread ref_sequential ref_vexlo ref_gf)
set_target_properties(${ZRV_REFERENCE_TARGETS} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${ZRV_REFERENCE_TARGETS} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

# catopen looks in <localedir>/%L/%N and <localedir>/%l/%N, among others, with %L the value of
# LANG (C when it is unset) and %l its language part. The system's own localedir is always on the
# list; another prefix's is added with NLSPATH.
foreach(locale C en_US)
  install(FILES ${ZRV_CATALOG} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${locale})
endforeach()

# CMake package: relocatable, and refused to a project that is not 32-bit (the version file
# compares pointer sizes).
set(ZRV_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZRV)
install(EXPORT ZRVTargets NAMESPACE ZRV:: DESTINATION ${ZRV_PACKAGE_DIR})
set(ZRV_GFORTRAN_OBJECT ${CMAKE_INSTALL_LIBDIR}/zrv_gnu_fortran.o)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ZRVConfig.cmake.in
  ${CMAKE_BINARY_DIR}/install/ZRVConfig.cmake INSTALL_DESTINATION ${ZRV_PACKAGE_DIR}
  PATH_VARS ZRV_GFORTRAN_OBJECT CMAKE_INSTALL_INCLUDEDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/install/ZRVConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/install/ZRVConfig.cmake ${CMAKE_BINARY_DIR}/install/ZRVConfigVersion.cmake
  DESTINATION ${ZRV_PACKAGE_DIR})

# pkg-config files, with the prefix of the installation itself (known only at install time).
set(ZRV_INSTALL_PREFIX "@ZRV_INSTALL_PREFIX@")  # left for the install step
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(ZRV_PC_${dir} "${CMAKE_INSTALL_${dir}}")
    set(ZRV_INSTALL_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(ZRV_PC_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
    set(ZRV_INSTALL_${dir} "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
foreach(pc zrv zrv-gfortran)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in ${CMAKE_BINARY_DIR}/install/${pc}.pc.in @ONLY)
  install(CODE "
    set(ZRV_INSTALL_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    set(pc_file \"\$ENV{DESTDIR}${ZRV_INSTALL_LIBDIR}/pkgconfig/${pc}.pc\")
    message(STATUS \"Installing: \${pc_file}\")
    configure_file(\"${CMAKE_BINARY_DIR}/install/${pc}.pc.in\" \"\${pc_file}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${pc_file}\")
  ")
endforeach()
