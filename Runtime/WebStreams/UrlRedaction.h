#pragma once
// URLs in messages: the user-info ("user:password@") is left out.

#include <string>

// The URL without its user-info, for messages.
std::string RedactUrlUserInfo(const std::string& url);
