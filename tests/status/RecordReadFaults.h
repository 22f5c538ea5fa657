// What the record windows' read tests share: a port that fails in the middle of a read.
#pragma once

#include "link/UnitGeneral.h"

#include <QByteArray>

// Makes the port fail just before the program handles the model text that closes the frame of
// record `record`'s last question (each record is answered with `answers` lines besides the model
// texts): the records before it are in, and the sends that its answers start raise.
inline void FailWhenRecordIsIn(int record, int answers) {
    mdlGeneral->PortForTests().OnCommReceive =
        [record, answers, answered = 0, afterAnswer = false,
         pending = QByteArray()](QObject*, std::uint16_t count) mutable {
            QByteArray bytes(count, '\0');
            bytes.resize(mdlGeneral->PortForTests().Read(bytes.data(), count));
            bool recordIn = false;
            pending += bytes;
            for (qsizetype end; (end = pending.indexOf('\r')) >= 0; pending.remove(0, end + 1)) {
                const bool modelText = pending.startsWith("QW");
                if (modelText && afterAnswer && answered == (record + 1) * answers) recordIn = true;
                answered += modelText ? 0 : 1;
                afterAnswer = !modelText;
            }
            if (recordIn) mdlGeneral->PortForTests().Close();
            mdlGeneral->ReceiveChunk(bytes);
        };
}
