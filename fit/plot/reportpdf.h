#pragma once

#include "fit/grouptable.h"

#include <QByteArray>

namespace ombrevast::fit {

// The report of a study as a PDF document (A4, landscape): a first page with
// every group's threshold and 95 % interval on one plot, over the levels
// tested, and their table; then a page per group with its plot, its numbers,
// its runs cut short and its warnings. An interval that reaches past the
// plot's axis ends in an arrow. Pages: one more than there are groups.
QByteArray reportPdf(const GroupTable &table);

} // namespace ombrevast::fit
