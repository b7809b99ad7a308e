/*
 * Turns both a statement that returns normally and one that throws a different number into
 * non-fatal failures, so the test carries on after either.
 */
#pragma once
// Expects a statement to throw VqError with the given error number.

#include "platform/error.h"

#include <gtest/gtest.h>

// Only VqError is caught: another exception type passes through to the enclosing test. The
// do/while wrapper makes the expansion one statement, usable in an if without braces. Its
// description is printed when the numbers differ.
#define EXPECT_VQERROR(stmt, number)                                                                                   \
    do {                                                                                                               \
        try {                                                                                                          \
            stmt;                                                                                                      \
            ADD_FAILURE() << "no error from " #stmt;                                                                   \
        } catch (const vq::VqError& e) {                                                                               \
            EXPECT_EQ(e.numero(), number) << e.descripcion().toStdString();                                            \
        }                                                                                                              \
    } while (0)
