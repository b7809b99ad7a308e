# Helpers shared by every folder.

# Precompiled Qt headers for one target.
function(vq_pch name widgets)
  set(h <QtCore/QString> <QtCore/QVariant> <QtCore/QDateTime> <QtCore/QList> <QtCore/QHash> <string> <vector> <memory>)
  if(widgets)
    list(APPEND h <QtWidgets/QWidget> <QtGui/QPainter>)
  endif()
  target_precompile_headers(${name} PRIVATE ${h})
endfunction()

# vq_library(<name> SOURCES ... [LIBS ...] [WIDGETS])
# A static library of one subsystem folder. Logic libraries link Qt Core only;
# WIDGETS marks a library whose windows need Qt Widgets.
function(vq_library name)
  cmake_parse_arguments(A "WIDGETS;SHARED" "" "SOURCES;LIBS" ${ARGN})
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
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  vq_pch(${name} ${A_WIDGETS})
endfunction()

# vq_test(<name> SOURCES ... LIBS ...)
# One GoogleTest executable; a QApplication exists while the tests run
# (offscreen platform), with a temporary settings store.
function(vq_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE vq_testsupport ${A_LIBS})
  # A test is one source file: a precompiled header of its own would cost
  # more than it saves.
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    TIMEOUT 300)
endfunction()
