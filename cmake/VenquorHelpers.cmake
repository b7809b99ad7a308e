# Helpers shared by every folder.

# Precompiled headers: made once and shared by every target of a kind (the
# libraries without widgets, those with widgets, the test programs), instead
# of once per target. A target reuses the header of a small carrier library
# built with the same flags.
set(VQ_PCH_CORE <QtCore/QString> <QtCore/QVariant> <QtCore/QDateTime> <QtCore/QList> <QtCore/QHash> <string> <vector>
  <memory>)
# The widget headers that most window sources include.
set(VQ_PCH_WIDGETS ${VQ_PCH_CORE} <QtWidgets/QWidget> <QtGui/QPainter> <QtWidgets/QLabel> <QtWidgets/QLineEdit>
  <QtGui/QKeyEvent> <QtWidgets/QPushButton> <QtWidgets/QComboBox> <QtWidgets/QGridLayout> <QtWidgets/QBoxLayout>
  <QtWidgets/QDialog> <QtCore/QTimer> <QtWidgets/QHeaderView> <QtWidgets/QCheckBox> <QtWidgets/QTreeWidget>
  <QtWidgets/QTableWidget> <QtWidgets/QTabWidget> <QtWidgets/QToolBar> <QtWidgets/QApplication> <QtCore/QDir>
  <QtCore/QFileInfo> <QtCore/QStringList>)
set(VQ_PCH_TESTS ${VQ_PCH_WIDGETS} <gtest/gtest.h> <QtCore/QDir> <QtWidgets/QApplication>)
# Unity batches include sources into one unit: a type of one source's anonymous
# namespace then looks like a header's to GCC, which is not a fault here.
set(VQ_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-subobject-linkage)
function(vq_pch_carrier name)
  cmake_parse_arguments(A "" "" "HEADERS;LIBS;OPTIONS" ${ARGN})
  add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_compile_options(${name} PRIVATE ${VQ_WARNINGS} ${A_OPTIONS})
  target_precompile_headers(${name} PRIVATE ${A_HEADERS})
endfunction()
function(vq_pch_carriers)
  vq_pch_carrier(vq_pch_core HEADERS ${VQ_PCH_CORE} LIBS Qt6::Core)
  vq_pch_carrier(vq_pch_widgets HEADERS ${VQ_PCH_WIDGETS} LIBS Qt6::Widgets Qt6::Gui)
  if(VENQUOR_BUILD_TESTS)
    vq_pch_carrier(vq_pch_tests HEADERS ${VQ_PCH_TESTS} LIBS Qt6::Widgets Qt6::Gui GTest::gtest OPTIONS -O0)
  endif()
endfunction()

# The shared precompiled header of one target.
function(vq_pch name widgets)
  if(widgets)
    target_precompile_headers(${name} REUSE_FROM vq_pch_widgets)
  else()
    target_precompile_headers(${name} REUSE_FROM vq_pch_core)
  endif()
endfunction()

# Unity build: the sources of a target compiled a few at a time as one
# translation unit (VENQUOR_UNITY=OFF turns it off; scripts/check-includes.sh
# builds so, without the precompiled headers, to find a missing include).
# Names at file scope must then be unique within a folder.
option(VENQUOR_UNITY "Compile each library in batches of sources" ON)
set(VENQUOR_UNITY_BATCH 8 CACHE STRING "Sources per unity batch of a library")
set(VENQUOR_UNITY_BATCH_TESTS 16 CACHE STRING "Sources per unity batch of a test program")
function(vq_unity name)
  cmake_parse_arguments(A "TESTS" "" "" ${ARGN})
  if(VENQUOR_UNITY)
    if(A_TESTS)
      set(n ${VENQUOR_UNITY_BATCH_TESTS})
    else()
      set(n ${VENQUOR_UNITY_BATCH})
    endif()
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${n})
  endif()
endfunction()

# The folder an include names: "core/estado.h" is core, "platform/ui/x.h" is
# platform/ui (the widget half of the platform layer) and "devices/ui/x.h"
# devices/ui (the windows of the devices), "platform/db/x.h" is platform.
function(vq_include_folder include out)
  if(include MATCHES "^(platform|devices)/ui/")
    string(REGEX MATCH "^[a-z_]+/ui" f "${include}")
    set(${out} ${f} PARENT_SCOPE)
  else()
    string(REGEX MATCH "^[a-z_]+" f "${include}")
    set(${out} ${f} PARENT_SCOPE)
  endif()
endfunction()

# Layers: a library may include the headers of its own folder and of the
# folders of the libraries it links (and theirs), never those of a folder
# above it. Checked when the build is configured.
function(vq_layer name folder)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  set(allowed ${folder})
  foreach(l ${A_LIBS})
    if(TARGET ${l})
      get_target_property(f ${l} VQ_FOLDERS)
      if(f)
        list(APPEND allowed ${f})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_target_properties(${name} PROPERTIES VQ_FOLDERS "${allowed}")
  foreach(src ${A_SOURCES})
    file(STRINGS ${src} lines REGEX "^#include \"[a-z_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" inc "${line}")
      vq_include_folder(${inc} f)
      if(NOT f IN_LIST allowed)
        message(FATAL_ERROR "${src} includes ${inc}: ${folder}/ may include only ${allowed}")
      endif()
    endforeach()
  endforeach()
endfunction()

# vq_library(<name> SOURCES ... [LIBS ...] [WIDGETS] [SHARED] [FOLDER f])
# The library of one folder. Logic libraries link Qt Core only; WIDGETS marks
# a library whose windows need Qt Widgets.
function(vq_library name)
  cmake_parse_arguments(A "WIDGETS;SHARED" "FOLDER" "SOURCES;LIBS" ${ARGN})
  if(A_SHARED)
    add_library(${name} SHARED ${A_SOURCES})
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core ${A_LIBS})
  if(A_WIDGETS)
    target_link_libraries(${name} PUBLIC Qt6::Widgets Qt6::Gui)
  endif()
  target_compile_options(${name} PRIVATE ${VQ_WARNINGS})
  vq_pch(${name} ${A_WIDGETS})
  vq_unity(${name})
  if(NOT A_FOLDER)
    file(RELATIVE_PATH A_FOLDER ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  vq_layer(${name} ${A_FOLDER} SOURCES ${A_SOURCES} LIBS ${A_LIBS})
endfunction()

# A library of test helpers: built as the test programs are (no
# optimisation, their precompiled header, no moc pass).
function(vq_test_support_library name)
  target_compile_options(${name} PRIVATE ${VQ_WARNINGS} -O0)
  target_precompile_headers(${name} REUSE_FROM vq_pch_tests)
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

# vq_test_folder(<folder> LIBS ... [SHARDS n] [SERVER_SHARDS n])
# One GoogleTest executable for every test_*.cpp of a folder of tests/; a
# QApplication exists while the tests run (offscreen platform) and the
# program context is reset around every test. SHARDS splits its tests over
# that many CTest entries that run side by side. SERVER_SHARDS runs the
# whole executable once more with every company file on the test PostgreSQL
# server (VQ_TEST_PG), split over that many entries <folder>_servidor_<i>,
# skipped when no server is configured.
function(vq_test_folder folder)
  cmake_parse_arguments(A "" "SHARDS;SERVER_SHARDS" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  if(NOT sources)
    return() # a new folder before its first test
  endif()
  set(name test_${folder})
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE vq_testsupport ${A_LIBS})
  # Test bodies are compiled without optimisation: they spend their time in
  # the libraries (optimised as built), and the optimiser would spend far more
  # on GoogleTest's macros than the tests ever save.
  target_compile_options(${name} PRIVATE ${VQ_WARNINGS} -O0)
  target_precompile_headers(${name} REUSE_FROM vq_pch_tests)
  vq_unity(${name} TESTS)
  # Tests declare no Qt objects of their own: no moc pass.
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  if(NOT A_SHARDS)
    set(A_SHARDS 1)
  endif()
  math(EXPR last "${A_SHARDS} - 1")
  foreach(i RANGE ${last})
    if(A_SHARDS EQUAL 1)
      set(t ${folder})
    else()
      set(t ${folder}_${i})
    endif()
    add_test(NAME ${t} COMMAND ${name})
    set_tests_properties(${t} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;GTEST_TOTAL_SHARDS=${A_SHARDS};GTEST_SHARD_INDEX=${i}"
      TIMEOUT 600)
  endforeach()
  if(A_SERVER_SHARDS)
    math(EXPR last "${A_SERVER_SHARDS} - 1")
    foreach(i RANGE ${last})
      set(t ${folder}_servidor_${i})
      add_test(NAME ${t} COMMAND ${name})
      set_tests_properties(${t} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;VQ_TEST_EN_SERVIDOR=1;GTEST_TOTAL_SHARDS=${A_SERVER_SHARDS};GTEST_SHARD_INDEX=${i}"
        SKIP_RETURN_CODE 77
        TIMEOUT 900)
    endforeach()
  endif()
endfunction()
