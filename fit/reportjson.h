#pragma once

// The JSON of the fit's reports, shared by the pooled report and the table of
// groups. Inside the library only: nlohmann/json is its private dependency.

#include "fit/fitinput.h"
#include "fit/fitter.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace ombrevast::fit {

// A report as a JSON document, its members in the order they are set.
using Json = nlohmann::ordered_json;

// Null for what is not finite (a p value that was not computed).
Json jsonNumber(double value);

// Ten significant digits whatever the locale: the numbers of the JSON and of
// the TSV table.
std::string plainNumber(double value);

// The document in the reports' layout, with a final newline: an object or
// array that holds objects puts each member on a line of its own, two spaces
// in a level; anything else is written on one line.
std::string layoutJson(const Json &document);

// Adds the fit's members: each parameter with its estimate and intervals,
// the deviance, its p value and the simulations.
void addFitMembers(Json &object, const FitResult &result);

// The runs as objects naming participant, session, launch and run, with the
// positions recorded.
Json runsJson(const std::vector<RunInfo> &runs);

} // namespace ombrevast::fit
