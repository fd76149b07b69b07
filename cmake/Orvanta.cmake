# orvanta_library(<target> [GLOB_RECURSE] DEPS <targets...>)
# A static library of every .cpp/.h in the calling folder. Headers are included
# from the source root: #include "runtime/vb/Variant.h".
function(orvanta_library target)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY ORVANTA_TARGETS ${target})
endfunction()

# orvanta_test(<name> DEPS <targets...>)
# One GoogleTest executable of every .cpp in the calling tests folder; each test
# case becomes a CTest test, run offscreen with its own ORVANTA_HOME.
function(orvanta_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  set_property(GLOBAL APPEND PROPERTY ORVANTA_TARGETS ${name})
  set_property(GLOBAL APPEND PROPERTY ORVANTA_TEST_TARGETS ${name})
endfunction()

# True in <out> when <target> reaches <library> through its link libraries.
function(orvanta_links target library out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(t STREQUAL library)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(libs)
      list(APPEND todo ${libs})
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# Precompiled headers: the Qt and standard headers nearly every file includes are
# parsed once instead of once per file. Widget headers join only for targets that link
# the widgets, so the engine's targets stay Core-only. Targets that reach the same Qt
# modules and test libraries compile with the same definitions, so they share one
# precompiled header (each one is over 100 MB).
function(orvanta_precompile_headers)
  set(core_headers <cstdint> <memory> <vector> <optional> <algorithm> <functional>
      <utility> <cmath> <limits> <map> <array>
      <QString> <QStringList> <QList> <QHash> <QDate> <QDateTime> <QFile> <QDir>
      <QFileInfo> <QRegularExpression> <QVariant>)
  set(widget_headers <QApplication> <QWidget> <QLabel> <QLineEdit> <QFont> <QPainter>
      <QKeyEvent> <QFocusEvent> <QMouseEvent> <QPointer> <QTimer>)
  set(flavour_libraries Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Test GTest::gtest)
  get_property(targets GLOBAL PROPERTY ORVANTA_TARGETS)
  get_property(tests GLOBAL PROPERTY ORVANTA_TEST_TARGETS)
  foreach(t IN LISTS targets)
    set(flavour "pch")
    foreach(library IN LISTS flavour_libraries)
      orvanta_links(${t} ${library} reached)
      if(reached OR (library STREQUAL "GTest::gtest" AND t IN_LIST tests))
        string(MAKE_C_IDENTIFIER "${library}" id)
        string(APPEND flavour "_${id}")
      endif()
    endforeach()
    get_property(owner GLOBAL PROPERTY ORVANTA_${flavour})
    if(owner)
      target_precompile_headers(${t} REUSE_FROM ${owner})
      continue()
    endif()
    set_property(GLOBAL PROPERTY ORVANTA_${flavour} ${t})
    set(headers ${core_headers})
    if(flavour MATCHES "Qt6__Widgets")
      list(APPEND headers ${widget_headers})
    endif()
    if(flavour MATCHES "GTest__gtest")
      list(APPEND headers <gtest/gtest.h>)
    endif()
    if(flavour MATCHES "Qt6__Test")
      list(APPEND headers <QTest>)
    endif()
    target_precompile_headers(${t} PRIVATE ${headers})
  endforeach()
endfunction()

# The engine links Qt Core only: configuring fails when one of the targets reaches the widgets.
function(orvanta_require_core_only)
  foreach(t IN LISTS ARGN)
    if(NOT TARGET ${t})
      continue()
    endif()
    orvanta_links(${t} Qt6::Widgets widgets)
    if(widgets)
      message(FATAL_ERROR "${t} belongs to the engine and must not link Qt6::Widgets")
    endif()
  endforeach()
endfunction()
