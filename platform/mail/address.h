#pragma once
// Mail addresses as they may go into an SMTP command or a message header.
//
// Only a plain addr-spec ("local@domain") is accepted: printable ASCII, a
// dot-atom local part, a host name (IDN domains are converted to their ASCII
// form) or an IPv4 literal. Anything that could end a command or a header
// line (CR, LF, NUL, other controls), angle brackets, quotes, spaces, commas
// and semicolons is refused, so nothing can be smuggled into the dialogue or
// the header through an address.

#include <QString>
#include <QStringList>

#include <optional>

namespace lv::mailproto {

struct AddressCheck {
  QString address;  // the address in the form to send (ASCII domain); empty when refused
  QString error;    // why it was refused; empty when accepted
  bool ok() const { return error.isEmpty(); }
};

// Checks one address. Surrounding blanks (space, tab) are removed first.
AddressCheck checkAddress(const QString& text);

// Splits a user's list ("a@x; b@y;") on ";" and ",", trimming each entry and
// dropping empty ones. The entries are not checked here.
QStringList splitAddressList(const QString& text);

}  // namespace lv::mailproto
