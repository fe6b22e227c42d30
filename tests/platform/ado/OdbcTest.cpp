#include "AdoTestSupport.h"

#include <gtest/gtest.h>
