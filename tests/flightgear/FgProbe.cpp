#include "tests/flightgear/FgProbe.h"

#include "tests/flightgear/EventWait.h"

#include <QString>

#include <charconv>

namespace tessarin::flightgear {

bool FgProbe::Connect(const std::string& host, int port, Deadline deadline) {
    host_ = host;
    port_ = port;
    buffer_.clear();
    socket_.connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
    if (!WaitUntil([&] { return socket_.state() == QAbstractSocket::ConnectedState; }, deadline))
        return false;
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket_.write("data\r\n");
    return true;
}

std::optional<std::string> FgProbe::NextLine(Deadline deadline) {
    std::optional<std::string> line;
    WaitUntil(
        [&] {
            buffer_ += socket_.readAll().toStdString();
            const auto lf = buffer_.find('\n');
            if (lf == std::string::npos)
                return false;
            std::string text = buffer_.substr(0, lf);
            buffer_.erase(0, lf + 1);
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            line = std::move(text);
            return true;
        },
        deadline);
    return line;
}

std::optional<std::vector<std::string>> FgProbe::Get(const std::vector<std::string>& paths,
                                                     Deadline deadline) {
    std::string request;
    for (const std::string& p : paths)
        request += "get " + p + "\r\n";
    socket_.write(request.data(), static_cast<qint64>(request.size()));
    const auto end = std::chrono::steady_clock::now() + deadline;
    std::vector<std::string> replies;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto left =
            std::chrono::duration_cast<Deadline>(end - std::chrono::steady_clock::now());
        auto line = NextLine(std::max(left, Deadline(0)));
        if (!line) {
            Reconnect();
            return std::nullopt;
        }
        replies.push_back(std::move(*line));
    }
    return replies;
}

std::optional<std::string> FgProbe::Get(const std::string& path, Deadline deadline) {
    auto replies = Get(std::vector<std::string>{path}, deadline);
    if (!replies)
        return std::nullopt;
    return replies->front();
}

std::optional<double> FgProbe::Number(const std::string& path, Deadline deadline) {
    const auto text = Get(path, deadline);
    if (!text || text->empty())
        return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(text->data(), text->data() + text->size(), v);
    if (r.ec != std::errc() || r.ptr != text->data() + text->size())
        return std::nullopt;
    return v;
}

void FgProbe::Set(const std::string& path, const std::string& value) {
    const std::string line = "set " + path + " " + value + "\r\n";
    socket_.write(line.data(), static_cast<qint64>(line.size()));
}

bool FgProbe::Frames(int n, Deadline deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (int i = 0; i < n; ++i) {
        const auto left =
            std::chrono::duration_cast<Deadline>(end - std::chrono::steady_clock::now());
        if (!Get("/sim/time/elapsed-sec", std::max(left, Deadline(0))))
            return false;
    }
    return true;
}

void FgProbe::Reconnect() {
    socket_.abort();
    Connect(host_, port_, std::chrono::seconds(10));
}

void FgProbe::RunNasal(const std::string& code) {
    const std::string text = std::string("nasal eof ") + kCheckNasalEof + "\r\n" + code + "\r\n" +
                             kCheckNasalEof + "\r\n";
    socket_.write(text.data(), static_cast<qint64>(text.size()));
}

void FgProbe::DrawScenery(bool on) {
    const std::string value = on ? "true" : "false";
    Set("/sim/rendering/draw-mask/terrain", value);
    Set("/sim/rendering/draw-mask/models", value);
    Set("/sim/rendering/draw-mask/clouds", value);
    Set("/sim/rendering/draw-mask/aircraft", "true");
}

} // namespace tessarin::flightgear
