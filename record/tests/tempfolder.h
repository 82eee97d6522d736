#pragma once

#include "files/tests/tempfolder.h"

namespace ombrevast::record::testing {

using files::testing::lines;
using files::testing::listFolder;
using files::testing::readFile;
using files::testing::TempFolder;
using files::testing::writeFile;

} // namespace ombrevast::record::testing
