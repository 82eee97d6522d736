<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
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
        <source>it, or a folder on the way to it, is missing</source>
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
    <message>
        <source>cannot use %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot open %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot put in place the new copy of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: empty; give a label of ASCII letters and digits (for example 01 or P7)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 characters; a label may have at most %3 (the record&apos;s file names would be too long)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: &quot;%2...&quot; has a space at position %3; a label may hold only the ASCII letters A-Z, a-z and the digits 0-9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: &quot;%2...&quot; has a character outside ASCII at position %3; a label may hold only the ASCII letters A-Z, a-z and the digits 0-9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: &quot;%2...&quot; has the control character %4 at position %3; a label may hold only the ASCII letters A-Z, a-z and the digits 0-9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: &quot;%2...&quot; has &apos;%4&apos; at position %3; a label may hold only the ASCII letters A-Z, a-z and the digits 0-9</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
