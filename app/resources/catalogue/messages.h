#pragma once

#include <QSize>
#include <QString>

#include <span>

namespace tarnwick {

// The symbol drawn left of a message's sentence.
enum class MessageIcon { None, Warning, Tick, Cross, Stop };

// Which buttons the message box shows under the picture.
enum class MessageButtons { None, Ok, YesNo };

// One message of the picture message box: the picture carries the sentence, the box only shows it.
struct MessageRow {
    // InfoMessageId: 1 to 33; 40 a file name with a semicolon, 41 a preset that cannot be read,
    // 42 an effect preview that failed, 43 one that never came
    int id;
    const char* picture;     // below :/res/tarnwick/Images/
    QSize size;
    MessageButtons buttons;
    MessageIcon icon;
    const char* sentence;
};

// Every message of the box, in id order.
std::span<const MessageRow> messages();

// The message of an id, or null for an id outside the table.
const MessageRow* findMessage(int id);

// The save prompt's question; its picture is drawn like a message.
const MessageRow& savePromptMessage();

// The resource path of a picture named relative to the images folder.
QString imagePath(const QString& relative);

}  // namespace tarnwick
