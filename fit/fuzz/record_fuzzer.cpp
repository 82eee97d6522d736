// libFuzzer target for the lab record's rows: the lab edition's header line
// and then any bytes, so that the search goes into the rows (fields cut
// short or too many, runs, levels, responses, labels) rather than into the
// header. Each input is read as one record and again as the second of two
// files, where its runs are already known. Seeds: records with whole runs,
// runs cut short and fragments (fit/fuzz/seeds/record).
#include "fit/fuzz/fuzzcheck.h"

#include "fit/inputerror.h"

#include <cstdint>
#include <sstream>
#include <string>

using namespace ombrevast::fit;

namespace {

const char *const kHeader = "participant_id\tsession\tlaunch\trun\tposition\tlevel\tstim_file\t"
                            "response\tkey\tonset\tresponse_time\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text = kHeader + std::string(reinterpret_cast<const char *>(data), size);
    FitInput input;
    try {
        std::istringstream in(text);
        readFitInput(in, "first.tsv", {}, input);
    } catch (const InputError &) {
        return 0;
    }
    checkInput(input);
    // The same rows once more, as another file: any run they hold is
    // refused as given twice.
    const bool hadRuns = !input.runs.empty();
    try {
        std::istringstream again(text);
        readFitInput(again, "second.tsv", {}, input);
    } catch (const InputError &error) {
        if (error.file() != "second.tsv")
            std::abort();
        return 0;
    }
    if (hadRuns)
        std::abort(); // a run read twice was let through
    checkInput(input);
    return 0;
}
