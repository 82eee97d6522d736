// libFuzzer target for the fit's input reader as a whole: any bytes must be
// read as a summary table or a lab record, or refused with InputError
// naming the file, never crash or read outside the text. Seeds: summary
// tables as people and spreadsheets write them (fit/fuzz/seeds/table).
#include "fit/fuzz/fuzzcheck.h"

#include "fit/inputerror.h"

#include <cstdint>
#include <sstream>
#include <string>

using namespace ombrevast::fit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    FitInput input;
    try {
        readFitInput(in, "input.tsv", {}, input);
    } catch (const InputError &error) {
        if (error.file() != "input.tsv")
            std::abort();
        return 0;
    }
    checkInput(input);
    return 0;
}
