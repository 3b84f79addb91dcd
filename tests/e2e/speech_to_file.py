#!/usr/bin/python3
"""A speech-dispatcher output module that writes what it is asked to say, one line per
utterance, to the file named by SPEECH_TO_FILE, so that a test can read what a screen
reader speaks. It talks speech-dispatcher's module protocol on standard input and output.
Usage (from speechd.conf): AddModule "speech-to-file" "/path/to/speech_to_file.py"
"""
import os
import re
import sys

# Replies, by command, to the commands that are followed by lines ending in a lone dot.
BLOCK_REPLIES = {
    "SET": ("203 OK RECEIVING SETTINGS", "203 OK SETTINGS RECEIVED"),
    "AUDIO": ("207 OK RECEIVING AUDIO SETTINGS", "203 OK AUDIO INITIALIZED"),
    "LOGLEVEL": ("207 OK RECEIVING LOGLEVEL", "203 OK LOGLEVEL SET"),
    "SPEAK": ("202 OK RECEIVING MESSAGE", "200 OK SPEAKING"),
    "CHAR": ("202 OK RECEIVING MESSAGE", "200 OK SPEAKING"),
    "KEY": ("202 OK RECEIVING MESSAGE", "200 OK SPEAKING"),
    "SOUND_ICON": ("202 OK RECEIVING MESSAGE", "200 OK SPEAKING"),
}
SPOKEN = {"SPEAK", "CHAR", "KEY", "SOUND_ICON"}


def reply(*lines):
    sys.stdout.write("".join(line + "\n" for line in lines))
    sys.stdout.flush()


def read_block():
    lines = []
    for line in sys.stdin:
        line = line.rstrip("\n")
        if line == ".":
            break
        # A line of the text that is a lone dot comes with a second dot.
        lines.append(line[1:] if line == ".." else line)
    return lines


def as_heard(ssml_lines):
    """The words of an SSML message: its marks and tags dropped, its entities read."""
    text = re.sub(r"<[^>]*>", "", " ".join(ssml_lines))
    for entity, character in (("&lt;", "<"), ("&gt;", ">"), ("&quot;", '"'), ("&apos;", "'"),
                              ("&amp;", "&")):
        text = text.replace(entity, character)
    return " ".join(text.split())


def main():
    heard = open(os.environ["SPEECH_TO_FILE"], "a", encoding="utf-8")
    for line in sys.stdin:
        command = line.strip()
        if command == "INIT":
            reply("299-speech-to-file: writing to a file", "299 OK LOADED SUCCESSFULLY")
        elif command.split(" ")[0] in BLOCK_REPLIES:
            name = command.split(" ")[0]
            received, done = BLOCK_REPLIES[name]
            reply(received)
            lines = read_block()
            reply(done)
            if name in SPOKEN:
                words = as_heard(lines)
                if words:
                    heard.write(words + "\n")
                    heard.flush()
                # Nothing is played, so the message ends as soon as it begins.
                reply("701 BEGIN", "702 END")
        elif command == "LIST VOICES":
            reply("200-English\ten\tnone", "200 OK VOICE LIST SENT")
        elif command == "QUIT":
            reply("210 OK QUIT")
            return
        elif command in ("STOP", "PAUSE"):
            pass  # every message has already ended
        else:
            reply("300 ERR UNKNOWN COMMAND")


if __name__ == "__main__":
    main()
