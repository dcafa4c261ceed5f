# The English message catalog zrv_msg.cat, built from the message table with the C library's
# gencat. It lands at share/locale/en_US/zrv_msg.cat in the build tree, where
# NLSPATH=<build>/share/locale/%L/%N with LANG=en_US (or en_US.<charset>) finds it.
find_program(ZRV_GENCAT gencat REQUIRED)

set(ZRV_CATALOG_DIR ${CMAKE_BINARY_DIR}/share/locale/en_US)
set(ZRV_CATALOG ${ZRV_CATALOG_DIR}/zrv_msg.cat)
set(ZRV_CATALOG_SOURCE ${CMAKE_BINARY_DIR}/zrv_msg.msg)
set(ZRV_CATALOG_SCRIPT ${CMAKE_SOURCE_DIR}/generator/message_catalog_source.py)
set(ZRV_MESSAGES_DEF ${CMAKE_SOURCE_DIR}/tables/messages.def)

# gencat merges into an existing catalog, so the old one is removed first.
add_custom_command(OUTPUT ${ZRV_CATALOG}
  COMMAND ${Python3_EXECUTABLE} ${ZRV_CATALOG_SCRIPT} ${ZRV_MESSAGES_DEF} ${ZRV_CATALOG_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZRV_CATALOG_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${ZRV_CATALOG}
  COMMAND ${ZRV_GENCAT} ${ZRV_CATALOG} ${ZRV_CATALOG_SOURCE}
  DEPENDS ${ZRV_CATALOG_SCRIPT} ${ZRV_MESSAGES_DEF}
  COMMENT "Building the message catalog ${ZRV_CATALOG}"
  VERBATIM)
add_custom_target(zrv_msg_catalog ALL DEPENDS ${ZRV_CATALOG})
