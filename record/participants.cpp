/*
 * Keeps a dataset's participants.tsv in step with its sub-<label> folders and reports what does
 * not fit. datasetParticipants lists the participant folders through labelledFolders, then looks
 * inside each one for ses-<label> folders and for other folders. participantsTable parses the old
 * text, checks the header and the field counts, and appends an n/a row for each label that has no
 * row. updateParticipants ties these together: it reads the file if one exists, builds the table,
 * rewrites the file only when the text changed, and collects notices. participantsTable names the
 * file by its bare name, and updateParticipants swaps in the full path.
 */
#include "record/participants.h"

#include "record/folders.h"
#include "record/labels.h"
#include "record/message.h"
#include "record/recorderror.h"

#include "files/beneath.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <unistd.h>

namespace ombrevast::record {

namespace {

constexpr std::string_view fileName = "participants.tsv";

// The names of the folders in `folder` that start with `prefix` and go on with a
// valid label, and whether it holds other folders too. Links are not folders.
std::vector<std::string> labelledFolders(int folder, std::string_view prefix,
                                         bool *others = nullptr) {
    std::vector<std::string> labels;
    // fdopendir takes over the descriptor it is given, and closedir closes it, so it gets a
    // duplicate. The caller's `folder` stays open, and entryAt below still uses it. If either step
    // fails, the result is an empty list and `others` is left untouched.
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR *dir = copy < 0 ? nullptr : ::fdopendir(copy);
    if (!dir) {
        if (copy >= 0)
            ::close(copy);
        return labels;
    }
    ::rewinddir(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." ||
            files::entryAt(folder, std::string(name)) != files::Entry::Folder)
            continue;
        // For example, with prefix "sub-" the entry "sub-01" yields the label "01". A non-hidden
        // folder that does not match sets `others`; inside a participant's folder, that is how a
        // folder such as beh/ marks records without a session.
        if (name.starts_with(prefix) && isValidLabel(name.substr(prefix.size())))
            labels.emplace_back(name.substr(prefix.size()));
        else if (others && !name.starts_with("."))
            *others = true;
    }
    ::closedir(dir);
    // Sorting makes the order independent of readdir, and missing rows are appended to
    // participants.tsv in this order.
    std::sort(labels.begin(), labels.end());
    return labels;
}

// Always returns at least one field, and each field views into `line`. For example, "a\t\tb" gives
// {"a", "", "b"}, "" gives {""}, and a trailing separator gives an empty last field.
std::vector<std::string_view> split(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto end = line.find(separator);
        fields.push_back(line.substr(0, end));
        if (end == std::string_view::npos)
            return fields;
        line.remove_prefix(end + 1);
    }
}

// Shows at most five names. Seven names give "a, b, c, d, e and 2 more".
std::string listed(const std::vector<std::string> &names) {
    constexpr std::size_t shown = 5;
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < shown; ++i)
        text += (i == 0 ? "" : ", ") + names[i];
    if (names.size() > shown)
        text += " and " + std::to_string(names.size() - shown) + " more";
    return text;
}

} // namespace

std::vector<DatasetParticipant> datasetParticipants(int root) {
    std::vector<DatasetParticipant> participants;
    for (const std::string &label : labelledFolders(root, "sub-")) {
        DatasetParticipant participant;
        participant.label = label;
        // O_NOFOLLOW refuses a link swapped in after the scan. If the open fails, the participant
        // is still listed, with both flags false.
        const files::Descriptor folder(::openat(root, ("sub-" + label).c_str(),
                                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (folder.valid())
            participant.withSessions =
                !labelledFolders(folder.get(), "ses-", &participant.withoutSessions).empty();
        participants.push_back(std::move(participant));
    }
    return participants;
}

std::vector<DatasetParticipant> datasetParticipants(const std::string &root) {
    const files::Descriptor folder(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return {};
    return datasetParticipants(folder.get());
}

ParticipantsTable participantsTable(std::optional<std::string_view> old,
                                    const std::vector<std::string> &labels) {
    ParticipantsTable table;
    std::vector<std::string> lines;
    if (old) {
        // CRLF files lose their carriage returns, and blank lines are dropped, so a final newline
        // does not produce an empty row.
        for (std::string_view line : split(*old, '\n')) {
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (!line.empty())
                lines.emplace_back(line);
        }
    }
    // With no file, or only blank lines, the header is "participant_id" alone: one column, so each
    // added row is just "sub-<label>".
    if (lines.empty())
        lines.emplace_back("participant_id");
    const std::size_t columns = split(lines.front(), '\t').size();
    // Returns the old text unchanged together with the problem. The file name becomes %1, and
    // `counts` follow it as %2 and after.
    auto leave = [&](Wording why, std::vector<std::string> counts = {}) {
        table.text = std::string(old.value_or(""));
        counts.insert(counts.begin(), std::string(fileName));
        table.problem = messageOf(why, std::move(counts));
        return table;
    };
    // A byte-order mark would read as part of the first column's name.
    if (lines.front().starts_with("\xEF\xBB\xBF"))
        return leave(Wording::ParticipantsByteOrderMark);
    if (split(lines.front(), '\t').front() != "participant_id")
        return leave(Wording::ParticipantsNotFirstColumn);

    std::set<std::string, std::less<>> present;
    // Row numbers count the header as 1 but skip dropped blank lines. Example: with a 3-column
    // header, a second row of 2 fields gives {participants.tsv, "2", "2", "3"}.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto fields = split(lines[i], '\t');
        if (fields.size() != columns)
            return leave(
                Wording::ParticipantsFieldCount,
                {std::to_string(i + 1), std::to_string(fields.size()), std::to_string(columns)});
        // Only the first field matters, and duplicate ids collapse into one.
        present.emplace(fields.front());
    }
    const std::set<std::string, std::less<>> folders(labels.begin(), labels.end());
    // An id counts as without a folder when it lacks "sub-" or names no folder: "P01", or "sub-99"
    // with no sub-99/. The row is kept and reported.
    for (const std::string &id : present)
        if (!id.starts_with("sub-") || !folders.contains(std::string_view(id).substr(4)))
            table.withoutFolder.push_back(id);
    // With 3 columns, the missing label "02" adds "sub-02\tn/a\tn/a".
    for (const std::string &label : labels)
        if (!present.contains("sub-" + label)) {
            std::string row = "sub-" + label;
            for (std::size_t i = 1; i < columns; ++i)
                row += "\tn/a";
            lines.push_back(std::move(row));
        }
    // Each line gets a "\n", so a file with CRLF endings, blank lines or no final newline comes
    // out different from the old text and is rewritten.
    for (const std::string &line : lines)
        table.text += line + "\n";
    return table;
}

std::vector<Message> updateParticipants(int root, const std::string &rootPath) {
    const std::vector<DatasetParticipant> participants = datasetParticipants(root);
    std::vector<Message> notices;

    std::vector<std::string> labels;
    for (const DatasetParticipant &participant : participants)
        labels.push_back(participant.label);
    const std::string path = joinPath(rootPath, std::string(fileName));
    std::optional<std::string> old;
    try {
        // An entry of the wrong kind, or a read failure, becomes the only notice, and the
        // mixed-sessions check is skipped.
        if (files::entryAt(root, std::string(fileName)) != files::Entry::Missing)
            old = files::readFileAt(root, std::string(fileName), path);
    } catch (const files::FileError &error) {
        return {faultMessage(error.fault())};
    }
    // With no file and no participants, nothing is created.
    if (old || !labels.empty()) {
        const ParticipantsTable table = participantsTable(old, labels);
        if (!table.problem.empty()) {
            Message problem = table.problem;
            problem.arguments.front() = path;
            notices.push_back(std::move(problem));
        } else if (table.text != old.value_or("")) {
            try {
                writeWholeFile(root, rootPath, std::string(fileName), table.text);
            } catch (const RecordError &error) {
                notices.push_back(
                    messageOf(Wording::ParticipantsNotWritten, {path}, error.message().errnum));
            }
        }
        if (!table.withoutFolder.empty())
            notices.push_back(messageOf(Wording::ParticipantsWithoutFolder,
                                        {path, listed(table.withoutFolder), rootPath}));
    }

    // A participant can appear in both lists.
    std::vector<std::string> with, without;
    for (const DatasetParticipant &participant : participants) {
        if (participant.withSessions)
            with.push_back("sub-" + participant.label);
        if (participant.withoutSessions)
            without.push_back("sub-" + participant.label);
    }
    if (!with.empty() && !without.empty())
        notices.push_back(
            messageOf(Wording::MixedSessions, {rootPath, listed(with), listed(without)}));
    return notices;
}

} // namespace ombrevast::record
