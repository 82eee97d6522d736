// What the documents must say, read from the code that defines it, for
// checkdocs.py; and a dataset of records to run the documents' fit commands on.
//
//   ombrevast_doc_facts facts            JSON: the record's columns, the options
//                                        of ombrevast-lab and of its fit command
//   ombrevast_doc_facts dataset FOLDER   a records folder (a BIDS dataset) of
//                                        three participants, two sessions each
#include "files/beneath.h"
#include "fit/cli/fitcommand.h"
#include "lab/commandline.h"
#include "record/columns.h"
#include "record/dataset.h"
#include "record/row.h"
#include "record/sidecar.h"
#include "stimuli/levels.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace {

using namespace ombrevast;

QJsonArray arrayOf(const QStringList &items) {
    return QJsonArray::fromStringList(items);
}

int printFacts() {
    QStringList columns;
    for (const record::Column &column : record::columns())
        columns << QString::fromUtf8(column.name.data(), qsizetype(column.name.size()));
    // A launch's entry: Described, then the fields a later launch is compared in.
    QStringList launchFields{QStringLiteral("Described")};
    for (const std::string &field : record::launchFields())
        launchFields << QString::fromStdString(field);
    const QJsonObject facts{{QStringLiteral("columns"), arrayOf(columns)},
                            {QStringLiteral("launch_fields"), arrayOf(launchFields)},
                            {QStringLiteral("lab_options"), arrayOf(lab::commandLineOptionNames())},
                            {QStringLiteral("fit_options"), arrayOf(fit::commandOptionNames())}};
    std::fputs(QJsonDocument(facts).toJson().constData(), stdout);
    return 0;
}

// Six runs of one participant's session, the answers drawn from a
// cumulative Gaussian with its threshold at `threshold` and a width (5 % to
// 95 %) of 20 levels, in a new random order each run, as the program
// writes them.
void writeRecord(const std::string &root, const std::string &participant,
                 const std::string &session, double threshold, std::mt19937 &random) {
    const files::Descriptor folder = files::openFolder(root, root);
    const record::RecordPlace place = record::recordPlace(folder.get(), root, participant, session);
    std::filesystem::create_directories(place.folder);
    std::ofstream out(place.folder + "/" + place.stem + ".tsv", std::ios::binary);
    out << record::headerLine();
    std::vector<int> levels;
    for (const stimuli::StimulusLevel &level : stimuli::kLevels)
        levels.push_back(level.value);
    const double sigma = 20.0 / (2 * 1.6448536);
    for (int run = 1; run <= 6; ++run) {
        std::shuffle(levels.begin(), levels.end(), random);
        for (std::size_t position = 0; position < levels.size(); ++position) {
            record::Row row;
            row.participant = participant;
            row.session = session;
            row.launch = "2026-12-01T10:00:00.000+01:00";
            row.run = run;
            row.position = int(position) + 1;
            row.level = levels[position];
            // More red (a lower level) looks less cyan: Y above the threshold.
            const double yes = 0.5 * std::erfc(-(row.level - threshold) / (sigma * std::sqrt(2.0)));
            const bool cyan = std::bernoulli_distribution(yes)(random);
            row.response = cyan ? record::Response::Yes : record::Response::No;
            row.key = cyan ? U'y' : U'n';
            row.onset = std::chrono::milliseconds(4000 * run + 1500 * int(position));
            row.responseTime = std::chrono::milliseconds(700);
            out << record::formatRow(row);
        }
    }
    if (!out.flush())
        throw std::runtime_error("cannot write the record of sub-" + participant);
}

int writeDataset(const std::string &root) {
    std::filesystem::create_directories(root);
    record::writeDatasetFiles(files::openFolder(root, root).get(), root,
                              {"ombrevast-lab", "1.0.0.0"});
    std::mt19937 random(20261217);
    const char *participants[] = {"01", "02", "03"};
    for (int p = 0; p < 3; ++p)
        for (const char *session : {"1", "2"})
            writeRecord(root, participants[p], session, 20.0 + 8.0 * p, random);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    const QCoreApplication application(argc, argv);
    try {
        if (argc == 2 && std::strcmp(argv[1], "facts") == 0)
            return printFacts();
        if (argc == 3 && std::strcmp(argv[1], "dataset") == 0)
            return writeDataset(argv[2]);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "ombrevast_doc_facts: %s\n", error.what());
        return 1;
    }
    std::fputs("usage: ombrevast_doc_facts facts | dataset FOLDER\n", stderr);
    return 2;
}
