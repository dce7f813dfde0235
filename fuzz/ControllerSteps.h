#pragma once
// The input of the controller target, shared with the seed writer. One byte picks a step and the bytes after
// it fill the step's fields: a choice is a byte modulo the number of choices, a text a length byte followed
// by that many bytes of UTF-8, and a word a choice from a list where the one past the end means a text.

#include <cstdint>

namespace fuzz::steps {

enum Step : uint8_t {
    CallStart,     // call fields, contactInfo text, domainID text
    OutboundStart, // as CallStart
    FaxOutStart,   // as CallStart
    MeetMeStart,   // as CallStart
    FaxStart,      // as CallStart
    Status,  // call fields, status word, conference (choice of 2: 1 = "C" and a choice of 3, 0 = text), text
    CallEnd, // call fields
    FaxEnd,  // call fields, text
    CallEndStatus,   // call fields, info text
    MakeACallResult, // text, answer word, text: "<text>&result=<answer><text>"
    Message,         // choice of 2 (1: a web address), text
    Login,           // connection text, number word, result word, five texts
    Login1,          // as Login
    Nak,             // choice of 4 (0: a text instead of "NAK"), error text, number word,
                     // choice of 2 (1: a refusal naming a call: call ref, text), text
    Exit,            // text
    Other,           // type word, choice of 6 field count, that many texts
    Loss,            // the server closes the connection
    Advance,         // choice of 256: quarter seconds on the clock
    Internet,        // the reachability probe's answer flips
    Request,         // request kind and its fields (below)
    STEP_COUNT
};
// Call fields: number word, call ref, system word, choice of 4 (pID), number word (jnxNum).
// Call ref: a choice of 9, 0..7 one of eight reference numbers, 8 a text.

enum RequestKind : uint8_t {
    CallAction,       // choice of 2 (1: action, 0: beat), action word, choice of 256 (which live call)
    ConfAction,       // action word, choice of 256 (which Meet-Me member)
    MakeACall,        // choice of 3 (account ID), my text, to text, account text (when no account has the ID)
    ChangeAccount,    // choice of 2 (1: a choice of 4 as the ID, 0: a text)
    LoginsUpdate,     //
    ReactivateHidden, //
    REQUEST_COUNT
};

inline constexpr const char *NUMBERS[] = {"1001", "1002", "5550000", ""};
inline constexpr const char *SYSTEMS[] = {"10.0.0.9", "10.0.0.10"};
inline constexpr const char *STATUSES[] = {"START",    "CALLING",      "CONNECT", "HOLD_ON", "HOLD_OFF",
                                           "RECSTART", "RECSTOP",      "VM",      "FAX",     "XFER",
                                           "MEETME",   "MEETMESTATUS", "ADMIN",   "CNAM",    "REJECT"};
inline constexpr const char *RESULTS[] = {"PASS", "BADPW", "FAIL", "NO PRIMARY LOGIN"};
inline constexpr const char *ANSWERS[] = {"Accepted", "Error: busy", "ERROR"};
inline constexpr const char *OTHER_TYPES[] = {"UPDATE", "FORCEUPDATE", "BEAT", "LOGOUT"};
inline constexpr const char *ACTIONS[] = {"ANSWER", "HANGUP", "HOLD", "XFER|5550001"};
inline constexpr int REFS = 8;

// The stored accounts of every run; passwords that nothing else in a run contains.
struct Account {
    const char *nickname;
    const char *number;
    const char *password;
};
inline constexpr Account ACCOUNTS[] = {{"Office", "1001", "pw-Ofc-7f3a"}, {"Home", "1002", "pw-Hme-9c1d"}};

} // namespace fuzz::steps
