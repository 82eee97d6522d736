<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Usage: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[options]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options:</source>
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
    <name>ombrevast::lab::CommandLine</name>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try &apos;ombrevast-lab --help&apos; for more information.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The participant label: ASCII letters and digits only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The session label (optional): ASCII letters and digits only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder for the records, made if missing (default: %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The language of this program&apos;s messages and dialog (%1; default: the system&apos;s locale, else English).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The language of the participant&apos;s instructions and buttons (%1; default: ja), recorded in the sidecar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows this help and exits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows the program&apos;s version and exits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 is given more than once</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1: &apos;%2&apos; is not a language of this program; give one of %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--output-dir: empty; give a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ombrevast, lab edition: the colour-constancy experiment of ombrevast, with every answer
recorded. The records folder is a BIDS dataset; each participant and session has a
record sub-&lt;participant&gt;/[ses-&lt;session&gt;/]beh/sub-&lt;participant&gt;[_ses-&lt;session&gt;]_task-
colourconstancy_beh.tsv with its .json sidecar. Without --participant a start dialog
asks for the labels.

  ombrevast-lab fit ...   fits the psychometric function to records (see
                          ombrevast-lab-fit(1))</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fills the screen: the window&apos;s layout unchanged in the middle, the rest in the surround colour.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The participant&apos;s screen, by the name --list-screens gives (on Wayland only with --fullscreen).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lists the screens by name, with their size and refresh rate, and exits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--screen: empty; give a name that --list-screens gives</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--screen: no screen is named &apos;%1&apos;; the screens are: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--screen needs --fullscreen on Wayland, where a program cannot place its window</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ombrevast::lab::DisplayColours</name>
    <message>
        <source>the display is far from sRGB (CIEDE2000 red %1, green %2, blue %3, white %4; profile: %5) and colours are not managed, so the pictures look other than on an sRGB display; %6 transforms them to the display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the root window property %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the display profile in %1 is damaged (%2): the display is taken as sRGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the display profile in %1 cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ombrevast::lab::LabSession</name>
    <message>
        <source>Saved automatically: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stopped: %1 (%2 not yet recorded; the answers are kept and recorded as soon as writing works again)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording stopped: %1 (%2 not yet recorded, kept in the rescue file %3 and recorded as soon as writing works again)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ombrevast::lab::ParticipantTexts</name>
    <message>
        <source>If the strawberries look cyan (light blue), press the Y key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If the strawberries do not look cyan (light blue), press the N key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No automatic saving</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ombrevast::lab::ScreenFit</name>
    <message>
        <source>the window (%1 × %2 at scale %3) is larger than the room on the screen (%4 × %5): part of it is cut off or has to be scrolled; use a smaller scale factor (QT_SCALE_FACTOR) or a larger screen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ombrevast::lab::StartDialog</name>
    <message>
        <source>Transform the stimuli to the display&apos;s profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colour management</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too long: %1 has %2 characters; enter at most %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display colours: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ombrevast lab edition: recording settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Participant label (required)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Session label (optional)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Records folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Participant&apos;s language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the labels in ASCII letters and digits only (e.g. 01, P7).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the participant label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the session label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the records folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot start the record: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only ASCII letters and digits may be used in %1 (character %2, %3, cannot be).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timing: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. Press Start again to record under these conditions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ombrevast::lab::Timing</name>
    <message>
        <source>the program runs on Wayland, which has no Present extension</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the program does not run on an X server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no connection to the X server could be made for the Present extension</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the X server has no Present extension</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the scale factor is not 1, so the server&apos;s copy of a picture would not be the size the window shows it at</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the program runs on Wayland: the compositor decides when a picture shows; onsets are when the program painted it, up to a refresh or more before the screen showed it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>onsets are approximate: %1; they are when the program painted the picture, up to a refresh before the screen showed it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a compositing manager owns the screen: a picture shows up to one refresh after its recorded onset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the X server is XWayland: the Wayland compositor decides when a picture shows, up to a refresh or more after its recorded onset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to run on the Wayland compositor itself, start the program with QT_QPA_PLATFORM=wayland, or with no QT_QPA_PLATFORM in the Wayland session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the X server&apos;s clock is not this machine&apos;s (a remote display?): onsets and response times are the program&apos;s own</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the compositor no longer says its times come from the display (feedback without vsync or hw_completion): later onsets are its own estimate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the scale factor is not 1, so the pictures&apos; own surface would not be the size the window shows them at</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Wayland compositor would not take a surface of the pictures&apos; own</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Wayland compositor does not offer wp_presentation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Wayland compositor presented none of the changes of its check at the launch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the compositor does not say its times come from the display (not every presentation feedback had vsync and hw_completion): onsets are its own estimate, which a software timer can put a refresh or more off the screen&apos;s</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
