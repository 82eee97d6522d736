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
</TS>
