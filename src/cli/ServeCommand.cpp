/*
 * Serves the chosen amplifiers on the network until the process is stopped. First each path is
 * opened in its own session, and each must open, retrieve its working block and report its
 * firmware before serving starts. Then it loads or creates the access code, sets up TLS if a
 * certificate was given, starts the service and announces each path for local veltra commands.
 * Finally it runs an event loop until a stop signal or env.served's stop, and withdraws the
 * announcements.
 */
#include "cli/ServeCommand.h"

#include "cli/AmplifierSession.h"
#include "cli/CommandLineBackend.h"
#include "platform/DataFolder.h"
#include "platform/StopSignals.h"
#include "service/AccessCode.h"
#include "service/AmplifierService.h"
#include "service/ServiceDirectory.h"
#include "service/TlsFiles.h"

#include <QEventLoop>
#include <memory>

namespace veltra::cli {

int RunServe(const Invocation& inv, const std::vector<std::string>& paths,
             const RunEnvironment& env, std::ostream& out, std::ostream& err)
{
    const auto listen = ListenAddress(inv.listen); // checked with the arguments
    const service::AccessCode code =
        service::LoadOrCreateAccessCode(service::DefaultAccessCodePath());
    // Exit 2: without an access code nothing is served.
    if (!code.ok()) {
        err << "veltra: " << code.error.toStdString() << "\n";
        return 2;
    }
    service::ServiceOptions options;
    if (!inv.tlsCertificate.empty()) {
        const service::TlsSetup tls = service::LoadTls(QString::fromStdString(inv.tlsCertificate),
                                                       QString::fromStdString(inv.tlsKey));
        if (!tls.ok()) {
            err << "veltra: " << tls.error.toStdString() << "\n";
            return 2;
        }
        options.tls = tls.configuration;
    }
    // served holds raw pointers to the sessions owned here. This vector is declared before the
    // service, so it is destroyed after it.
    std::vector<std::unique_ptr<AmplifierSession>> sessions;
    std::vector<service::ServedAmplifier> served;
    for (const std::string& path : paths) {
        auto backend = std::make_unique<OneDeviceBackend>(env.backend(inv.device), path);
        auto s = std::make_unique<AmplifierSession>(
            std::move(backend), path, AmplifierDataFolder(env.dataBase, path),
            env.timings.value_or(AmplifierSession::CommandLineTimings()));
        Outcome outcome = s->Open();
        if (outcome.ok())
            outcome = s->RetrieveWorkingBlock();
        std::string firmware;
        if (outcome.ok())
            outcome = s->ReadFirmwareVersion(firmware);
        if (!outcome.ok()) {
            err << "veltra: " << path << ": " << outcome.error << "\n";
            // The first amplifier that fails ends the command with its status, and sessions opened
            // before it are released.
            return outcome.status;
        }
        // A lost amplifier is looked for again while the service runs.
        s->session().KeepLinked();
        // Ids are "1", "2" and so on, in the order of paths.
        served.push_back({QString::number(served.size() + 1), QString::fromStdString(path),
                          QString::fromStdString(firmware), &s->session()});
        sessions.push_back(std::move(s));
    }

    options.accessCode = code.code;
    options.address = QHostAddress(QString::fromStdString(listen->first));
    options.port = listen->second;
    service::AmplifierService service(options, served);
    QString error;
    if (!service.Start(&error)) {
        err << "veltra: " << error.toStdString() << "\n";
        return 1;
    }
    // veltra on this machine goes through the service while it holds the amplifiers.
    for (const auto& a : served)
        service::AnnounceService(a.path.toStdString(), service.LocalUrl(), a.id,
                                 service.CertificateFingerprint());
    out << "serving";
    for (const auto& a : served)
        out << " " << a.path.toStdString();
    out << " at " << service.Url().toStdString() << "\n";
    if (options.tls)
        out << "certificate SHA-256 " << service.CertificateFingerprint().toStdString() << "\n";
    out << "access code " << code.code.toStdString() << " (kept in "
        << service::DefaultAccessCodePath().toStdString() << ")\n";
    out.flush();

    QEventLoop loop;
    bool stopped = false;
    // The flag covers a stop called synchronously from env.served before exec: QEventLoop::quit
    // has no effect on a loop that is not running.
    const auto stop = [&] {
        stopped = true;
        loop.quit();
    };
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &loop, stop);
    if (env.served)
        env.served(service.Url(), stop);
    if (!stopped)
        loop.exec();
    // Announcements are withdrawn after the loop ends, so later commands run on the amplifiers
    // directly again.
    for (const auto& a : served)
        service::WithdrawService(a.path.toStdString());
    out << "stopped\n";
    return 0;
}

} // namespace veltra::cli
