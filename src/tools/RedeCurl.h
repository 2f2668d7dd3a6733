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
/// The failure's text: FraseErroRede, then the cause in parentheses: translated into Portuguese when it is one of
/// libcurl's known texts, otherwise libcurl's own text (the handle's error buffer, or its text for the code).
QString TextoErroCurl(CURLcode codigo, const char* buffer);
/// libcurl's English text of a failure ("server response timeout", "transfer closed with 10 bytes remaining to
/// read") in Portuguese; empty when it is not one the program knows.
QString TraduzirCausaCurl(const QString& causa);
/// True when the text is a host name or address, optionally followed by ":" and a port.
bool HostValido(const QString& host);
