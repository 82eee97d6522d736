<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Message</name>
    <message>
        <source>warning: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--by %1: a summary table names no participant; give lab records only, or fit the summary table without --by</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>level %1 is not a number (a decimal comma: write the number with a point, as %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>level %1 is not a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 fields, the header has %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the lines end in carriage returns alone (an old Mac OS text file); save it with line feeds (LF) or CR LF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>yes %1 is not a whole number of 0 or more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>n %1 is not a whole number of 0 or more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>yes (%1) is more than n (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>run %1 of the launch at %2 (%3) was read from %4 already; is this file given twice?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1:%2: a row cut short (%3 fields, the header has %4), as a power cut leaves one; left out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>participant_id is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>launch is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>run %1 is not a whole number of 1 or more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>response %1 is not Y, N or n/a</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a lab record is separated by tabs, and this one by semicolons (saved by a spreadsheet?); save it as tab-separated text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a lab record is separated by tabs, and this one by commas (saved by a spreadsheet?); save it as tab-separated text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is empty: a header line and data are needed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the header names neither a summary table (level, yes, n) nor a lab record (participant_id, session, launch, run, level, response)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not be read to its end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Weibull needs every level above 0, and level %1 is not; choose --sigmoid norm or logistic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there are no answers to fit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all the answers are at one level (%1); a curve needs answers at two or more levels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>every answer is Y: the data say only that the threshold lies at or below the lowest level (%1); its interval comes from the prior, not from the data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>every answer is N: the data say only that the threshold lies at or above the highest level (%1); its interval comes from the prior, not from the data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the threshold&apos;s 95 % interval (%1 to %2) reaches past the tested levels (%3 to %4): the data do not pin the threshold down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the %1 estimate (%2) lies outside its own 68 % interval (%3 to %4): its posterior is lopsided; quote the interval</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the answers vary more between levels than chance allows (eta %1); the intervals are widened to match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the curve fits the data poorly (deviance p = %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not fitted: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lab record has no column &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>summary table has no column &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be opened: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>holds binary data, not a table of text (the control byte 0x%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the fit failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the levels run from %1 to %2, too wide or too finely spaced a scale to compute with; give them in other units (for example 0 to 100)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the %1&apos;s posterior is piled against %2, the lower end of its range: the data say only that it is at most %3 (95 %), so its intervals run from %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the %1&apos;s posterior is piled against %2, the upper end of its range: the data say only that it is at least %3 (95 %), so its intervals run from %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Options:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Displays help on commandline options.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ombrevast::fit::FitCommand</name>
    <message>
        <source>The curve: norm (cumulative Gaussian, the default), logistic, or weibull (on log levels; every level must be above 0).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the result as one JSON object.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draw the data and the fit to FILE.svg or FILE.png.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use only this participant&apos;s runs (repeat or separate with commas).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use only runs of this session (n/a: none).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use only runs of the launch that started at this time (as written in the record&apos;s launch column).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use only these run numbers, e.g. 2-10 or 1,3 (a record numbers its runs on across launches; one of version 1.0 anew in each launch).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit each participant (participant) or each participant&apos;s session (participant,session) on its own, several at once, and print a table of them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write the table of fits to FILE as tab-separated text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write a report to FILE.pdf: every threshold on one page, then a page per fit with its plot.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The language of these messages (%1; default: the system&apos;s locale, else English).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fits run at once (default: one per processor).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simulated data sets for the deviance&apos;s p value (default %1; 0: none).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seed of those simulations (the same seed gives the same p value).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fits a psychometric function to yes/no answers by the Bayesian method of Schuett,
Harmeling, Macke and Wichmann (2016) and reports the threshold, the width, the
lapse and guess rates and the overdispersion with 68, 90 and 95 % credible
intervals, and the deviance with its p value.

FILE is a lab record of the lab edition (.tsv), a folder of them (a dataset:
every *_beh.tsv in it and its subfolders) or a summary table with the columns
level, yes and n (tab-, semicolon- or comma-separated); - reads standard input.
All files are pooled by level, or split into fits with --by.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lab records, dataset folders or summary tables.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (see --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--language: &apos;%1&apos; is not a language of this program; give one of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no input file (see --help)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--by: &apos;%1&apos; is not participant or participant,session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--plot draws one fit; with --by, --report draws one per group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--threads: &apos;%1&apos; is not a whole number of 0 or more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--sigmoid: &apos;%1&apos; is not norm, logistic or weibull</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--simulations: &apos;%1&apos; is not a whole number of 0 or more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--seed: &apos;%1&apos; is not a whole number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--run: &apos;%1&apos; is not a list of run numbers such as 1,3-5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--plot: &apos;%1&apos; must end in .svg or .png</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; must end in %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: %1 [options] FILE...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the folder holds no records (*_beh.tsv files)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the files hold no answers to fit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no answers are left after --participant, --session, --launch and --run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no group could be fitted:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>standard input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit the binomial model, eta fixed at 0 (answers that vary by chance alone).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the fit failed: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fits done: %1 of %2 (%3 s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stopped: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ombrevast::fit::FitPlot</name>
    <message>
        <source>%1: cannot be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the plot&apos;s file name must end in .svg or .png</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ombrevast::record::Message</name>
    <message>
        <source>cannot open the record file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read the record file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot lock the record file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot flush the record file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot flush the folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot flush the folder of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot cut the unfinished last line from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot cut an unfinished row from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write to %1: the system took only %2 of %3 bytes (is the disk full?)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot use the record file %1: not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot use the record file %1: another running program is writing to it (is the lab edition already running for this participant and session?)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot use the record file %1: it is not a record of this program (its first line is &quot;%2&quot;, not this program&apos;s header); it is left as it is: move it away, or give another participant or session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read the record file %1: it changed while it was read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the record file %1 is closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot open the fragments file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read the fragments file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write to the fragments file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot flush the fragments file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the records folder is empty: give a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot use the records folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot use the folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot create the folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the sidecar&apos;s texts are not all UTF-8: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the sidecar %1 cannot be read as JSON (%2): it is left as it is, and this launch is not described in it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the rows go on in %1, a record begun by version 1.0 of the program, which lies flat in the records folder; validators take records only from sub-&lt;participant&gt;/[ses-&lt;session&gt;/]beh/: move it there, with the files of the same name beside it, to make it part of the dataset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the rows go on in %1 in the columns of version 1.0 of the program, which end at response_time: the refresh counts (frame, late_frames) are not recorded in it; give another session to have them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ended in an unfinished line (the computer stopped while a row was being written): the line was moved to %2, and the new rows follow the last whole one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has 1 line that does not match its header (line %2), most likely a row a power cut left unfinished under version 1.0 of the program; the fit leaves it out, and validators refuse the file while it is in it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has %2 lines that do not match its header (lines %3), most likely rows a power cut left unfinished under version 1.0 of the program; the fit leaves them out, and validators refuse the file while they are in it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is left as it is: its first column is not participant_id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is left as it is: it starts with a byte-order mark, which a BIDS table may not have; save it as UTF-8 without one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is left as it is: its line %2 has %3 fields, the header %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write %1, so the participants are not all listed in it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lists %2 without a folder in %3; validators want a row for each participant folder and no other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in %1, some participants have records in session folders (%2) and some without a session (%3); validators want every participant alike, so give every launch of the study a session label, or none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this launch differs from the earlier launches of %1 in: %2; the sidecar&apos;s Launches describes each launch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>permission is denied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the operation is not permitted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a folder on the way is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a part of the path is not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a symbolic link, or the path has too many of them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>something of that name is there</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the disk quota is used up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file has reached the largest size allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the disk reported an input/output error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another program holds it locked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the system has no lock left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the program has too many files open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the system has too many files open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the system is out of memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is busy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a program that is running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it was interrupted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the system does not allow this on it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is not open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is too large for the program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a device that is not there</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a device that does not allow this</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its file system does not allow this</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is on another disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the folder has too many entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the folder is not empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the network file system lost it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the network file system did not answer in time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the other end was closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the program passed a bad address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the system reports error number %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot open the folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot write the rescue file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot flush the rescue file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ended in a whole row without its newline (the computer stopped as it was being written): the newline was added, and the row stays in the record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 answers that a launch could not write while the disk was full were added to %2 from %3, which was removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 answers of the rescue file %3 could not be added to %4 yet; they are kept and added as soon as writing works</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot use %1: it is a symbolic link, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot use %1: it is a FIFO, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot use %1: it is a device, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot use %1: it is a socket, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot use %1: it is a folder, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot use %1: it is a symbolic link, not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot use %1: it is a file, not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot use %1: it is a FIFO, not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot use %1: it is a device, not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot use %1: it is a socket, not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no folder for a rescue file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
