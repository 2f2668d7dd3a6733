#pragma once
// Ground shared by the mail and HTTP clients over libcurl: one global
// initialisation, an owned easy handle and the text of a failure.

#include <QString>
#include <curl/curl.h>
#include <memory>

/// Initialises libcurl once for the process; safe from any thread.
void IniciarCurl();

struct LiberarCurl {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
using CurlPtr = std::unique_ptr<CURL, LiberarCurl>;

/// A new easy handle limited to the given protocols ("smtp,smtps", "http,https"): no signals, no redirects.
CurlPtr NovoCurl(const char* protocolos);
/// What a failure means for the person, in Portuguese, with what to do (no final period).
QString FraseErroRede(CURLcode codigo);
/// The failure's text: FraseErroRede, then the technical cause in parentheses (the handle's error buffer when it
/// holds one, otherwise libcurl's text for the code).
QString TextoErroCurl(CURLcode codigo, const char* buffer);
/// True when the text is a host name or address, optionally followed by ":" and a port.
bool HostValido(const QString& host);
