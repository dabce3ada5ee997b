# SPDX-License-Identifier: GPL-3.0-or-later
# A speech server for Orca that makes no sound: what Orca says goes only to its
# debug log, as it does for every speech server. Orca finds it in its settings
# folder, named in user-settings.conf.
from orca import debug, speechserver


class SpeechServer(speechserver.SpeechServer):
    @staticmethod
    def getFactoryName():
        return "quiet"

    @staticmethod
    def getSpeechServers():
        return [_server]

    @staticmethod
    def getSpeechServer(info=None):
        return _server

    @staticmethod
    def shutdownActiveServers():
        pass

    def getInfo(self):
        return ["quiet", "quiet"]

    def getVoiceFamilies(self):
        return []

    # Orca logs what it says itself, but for a say-all: its server is given
    # the lines, which are logged here as Orca logs the rest.
    def sayAll(self, utteranceIterator, progressCallback):
        context = None
        for context, acss in utteranceIterator:
            debug.println(debug.LEVEL_INFO, "SPEECH OUTPUT: '%s'" % context.utterance, True)
            progressCallback(context, speechserver.SayAllContext.PROGRESS)
        if context:
            progressCallback(context, speechserver.SayAllContext.COMPLETED)


_server = SpeechServer()
