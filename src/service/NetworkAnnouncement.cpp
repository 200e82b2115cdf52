/*
 * Announces this service over mDNS through the Avahi daemon and looks for others doing the same.
 * The announcement keeps its name, port, TXT pairs and Avahi handles in a State owned by the
 * object. Avahi calls ClientChanged and GroupChanged on its own poll thread, and these publish,
 * rename on a collision or record an error, which error() reads under the mutex from any thread.
 * BrowseNetwork runs a simple poll of its own in the calling thread. Browsed starts one resolver
 * per new service and Resolved collects each; the loop ends when everything is listed and
 * resolved, on failure, or after waitMs.
 */
#include "service/NetworkAnnouncement.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/domain.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/simple-watch.h>
#include <avahi-common/thread-watch.h>
#include <avahi-common/timeval.h>
#include <mutex>

namespace veltra::service {
namespace {

// Error text carrying Avahi's own description of code.
QString DaemonError(int code)
{
    return QStringLiteral("the Avahi daemon cannot be reached (%1)")
        .arg(QString::fromUtf8(avahi_strerror(code)));
}

} // namespace

struct NetworkAnnouncement::State
{
    // The name actually announced; Rename replaces it with Avahi's alternative on each collision.
    QByteArray name;
    quint16 port = 0;
    std::map<QString, QString> txt;
    // Handles owned by the announcement: poll runs the thread, client is freed in the destructor,
    // and group is created once and reset, not recreated, on each new publish.
    AvahiThreadedPoll* poll = nullptr;
    AvahiClient* client = nullptr;
    AvahiEntryGroup* group = nullptr;
    // Guards error only, which the Avahi thread writes and error() reads from the caller's thread.
    mutable std::mutex mutex;
    QString error;

    // An empty why marks the service as announced, which is how error() comes to read empty.
    void Fail(const QString& why)
    {
        std::lock_guard lock(mutex);
        error = why;
    }

    // Runs on Avahi's thread, as every callback below.
    void Publish(AvahiClient* c)
    {
        // Created on the first publish and kept; later publishes after a reset add to the same
        // group.
        if (!group)
            group = avahi_entry_group_new(c, &State::GroupChanged, this);
        if (!group) {
            Fail(DaemonError(avahi_client_errno(c)));
            return;
        }
        // The TXT pairs are built into a fresh list on each publish and freed right after the add
        // call.
        AvahiStringList* record = nullptr;
        for (const auto& [key, value] : txt)
            record = avahi_string_list_add_pair(record, key.toUtf8().constData(),
                                                value.toUtf8().constData());
        int result = avahi_entry_group_add_service_strlst(
            group, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0), name.constData(),
            kServiceType, nullptr, nullptr, port, record);
        avahi_string_list_free(record);
        // A clash with another service's name is settled by renaming and publishing again, not
        // reported as an error.
        if (result == AVAHI_ERR_COLLISION) {
            Rename();
            return;
        }
        // Commit only when the add succeeded; a failure of either step leaves the error text set.
        if (result >= 0)
            result = avahi_entry_group_commit(group);
        if (result < 0)
            Fail(DaemonError(result));
    }

    // Takes Avahi's alternative for the current name, resets the group to drop the old entry and
    // publishes again, so each further clash renames once more.
    void Rename()
    {
        char* other = avahi_alternative_service_name(name.constData());
        name = other;
        avahi_free(other);
        if (group)
            avahi_entry_group_reset(group);
        Publish(client);
    }

    static void GroupChanged(AvahiEntryGroup*, AvahiEntryGroupState s, void* data)
    {
        auto* self = static_cast<State*>(data);
        // ESTABLISHED clears the error; other states, such as registering, leave it as it was.
        if (s == AVAHI_ENTRY_GROUP_COLLISION)
            self->Rename();
        else if (s == AVAHI_ENTRY_GROUP_FAILURE)
            self->Fail(DaemonError(avahi_client_errno(self->client)));
        else if (s == AVAHI_ENTRY_GROUP_ESTABLISHED)
            self->Fail({});
    }

    static void ClientChanged(AvahiClient* c, AvahiClientState s, void* data)
    {
        auto* self = static_cast<State*>(data);
        // Stored on every callback because the first ones can come from inside avahi_client_new,
        // before its return value is assigned in the constructor.
        self->client = c;
        switch (s) {
        case AVAHI_CLIENT_S_RUNNING:
            self->Publish(c);
            break;
        case AVAHI_CLIENT_S_COLLISION:
        case AVAHI_CLIENT_S_REGISTERING:
            // The host's own name is being settled: announced again once it runs.
            if (self->group)
                avahi_entry_group_reset(self->group);
            break;
        case AVAHI_CLIENT_FAILURE:
            self->Fail(DaemonError(avahi_client_errno(c)));
            break;
        case AVAHI_CLIENT_CONNECTING:
            // No daemon yet: the client waits for one (AVAHI_CLIENT_NO_FAIL).
            self->Fail(QStringLiteral("waiting for the Avahi daemon"));
            break;
        }
    }
};

NetworkAnnouncement::NetworkAnnouncement(QString name, quint16 port, std::map<QString, QString> txt)
    : state_(std::make_unique<State>())
{
    // Limited to AVAHI_LABEL_MAX - 1 bytes of UTF-8.
    state_->name = name.toUtf8().left(AVAHI_LABEL_MAX - 1);
    state_->port = port;
    state_->txt = std::move(txt);
    state_->poll = avahi_threaded_poll_new();
    // These early errors are written without the lock, since no Avahi thread runs yet.
    if (!state_->poll) {
        state_->error = QStringLiteral("no memory for the network announcement");
        return;
    }
    int error = 0;
    // Created before the thread runs: the first callbacks come from here, then from the thread.
    state_->client = avahi_client_new(avahi_threaded_poll_get(state_->poll), AVAHI_CLIENT_NO_FAIL,
                                      &State::ClientChanged, state_.get(), &error);
    if (!state_->client) {
        state_->error = DaemonError(error);
        return;
    }
    // The thread starts only once the client exists; the destructor's stop, then free order relies
    // on that.
    avahi_threaded_poll_start(state_->poll);
}

NetworkAnnouncement::~NetworkAnnouncement()
{
    // The thread is stopped first, so no callback runs while the client is being freed.
    if (state_->poll)
        avahi_threaded_poll_stop(state_->poll);
    // Freeing the client withdraws what it announced.
    if (state_->client)
        avahi_client_free(state_->client);
    if (state_->poll)
        avahi_threaded_poll_free(state_->poll);
}

QString NetworkAnnouncement::error() const
{
    std::lock_guard lock(state_->mutex);
    return state_->error;
}

namespace {

// One look for announced services, on a poll of its own run until the daemon has told all it
// knows now and every found service is resolved, or the time is up.
struct Look
{
    AvahiSimplePoll* poll = nullptr;
    AvahiClient* client = nullptr;
    // Resolvers started and not yet answered; the look ends only when this is zero and allForNow
    // is set.
    int resolving = 0;
    bool allForNow = false;
    // failed keeps the daemon's code from the moment the browser failed; what was found until then
    // is still returned.
    bool failed = false;
    int failure = 0;
    std::vector<AnnouncedService> found;

    void EndIfDone()
    {
        if (allForNow && resolving == 0)
            avahi_simple_poll_quit(poll);
    }

    static void Resolved(AvahiServiceResolver* resolver, AvahiIfIndex, AvahiProtocol,
                         AvahiResolverEvent event, const char* name, const char*, const char*,
                         const char* host, const AvahiAddress* address, uint16_t port,
                         AvahiStringList* txt, AvahiLookupResultFlags, void* data)
    {
        auto* self = static_cast<Look*>(data);
        // Only FOUND adds a service, but a failed resolve still counts down, so the look never
        // waits on it.
        if (event == AVAHI_RESOLVER_FOUND) {
            AnnouncedService s;
            s.name = QString::fromUtf8(name);
            s.host = QString::fromUtf8(host);
            char text[AVAHI_ADDRESS_STR_MAX] = {};
            avahi_address_snprint(text, sizeof text, address);
            s.address = QString::fromUtf8(text);
            s.port = port;
            for (AvahiStringList* item = txt; item; item = avahi_string_list_get_next(item)) {
                char* key = nullptr;
                char* value = nullptr;
                // Entries that are not readable pairs are skipped; a key without a value is stored
                // with a null QString.
                if (avahi_string_list_get_pair(item, &key, &value, nullptr) == 0) {
                    s.txt[QString::fromUtf8(key)] = value ? QString::fromUtf8(value) : QString();
                    avahi_free(key);
                    avahi_free(value);
                }
            }
            self->found.push_back(std::move(s));
        }
        // Each resolver is freed once it has answered, found or not.
        avahi_service_resolver_free(resolver);
        --self->resolving;
        self->EndIfDone();
    }

    static void Browsed(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol,
                        AvahiBrowserEvent event, const char* name, const char* type,
                        const char* domain, AvahiLookupResultFlags, void* data)
    {
        auto* self = static_cast<Look*>(data);
        switch (event) {
        case AVAHI_BROWSER_NEW:
            // Only resolvers that were created are counted, so one that failed to start cannot
            // hold the look open.
            if (avahi_service_resolver_new(self->client, interface, protocol, name, type, domain,
                                           AVAHI_PROTO_UNSPEC, AvahiLookupFlags(0), &Look::Resolved,
                                           self))
                ++self->resolving;
            break;
        // Resolvers may still be out at this point; then the last Resolved ends the loop.
        case AVAHI_BROWSER_ALL_FOR_NOW:
            self->allForNow = true;
            self->EndIfDone();
            break;
        // A browser failure ends the loop at once, whatever has been found.
        case AVAHI_BROWSER_FAILURE:
            self->failed = true;
            self->failure = avahi_client_errno(self->client);
            avahi_simple_poll_quit(self->poll);
            break;
        // Removals are ignored: the look returns what was seen, not a live list.
        case AVAHI_BROWSER_REMOVE:
        case AVAHI_BROWSER_CACHE_EXHAUSTED:
            break;
        }
    }

    static void TimeUp(AvahiTimeout*, void* data)
    {
        avahi_simple_poll_quit(static_cast<Look*>(data)->poll);
    }
};

} // namespace

// Blocks the calling thread for at most about waitMs. error may be null and is written only on
// failure; found services are returned even when the browser failed partway.
std::vector<AnnouncedService> BrowseNetwork(int waitMs, QString* error)
{
    Look look;
    look.poll = avahi_simple_poll_new();
    if (!look.poll) {
        if (error)
            *error = QStringLiteral("no memory to look for services");
        return {};
    }
    const AvahiPoll* api = avahi_simple_poll_get(look.poll);
    int failure = 0;
    // Without AVAHI_CLIENT_NO_FAIL, so a missing daemon fails here at once rather than being
    // waited for.
    look.client = avahi_client_new(api, AvahiClientFlags(0), nullptr, nullptr, &failure);
    AvahiServiceBrowser* browser = nullptr;
    if (look.client)
        browser = avahi_service_browser_new(look.client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                            kServiceType, nullptr, AvahiLookupFlags(0),
                                            &Look::Browsed, &look);
    // Reports the client's error when only the browser failed, else the code avahi_client_new
    // gave.
    if (!browser) {
        if (error)
            *error = DaemonError(look.client ? avahi_client_errno(look.client) : failure);
        if (look.client)
            avahi_client_free(look.client);
        avahi_simple_poll_free(look.poll);
        return {};
    }
    timeval until{};
    // An absolute time waitMs from now: 1500 gives a deadline 1.5 s ahead.
    avahi_elapse_time(&until, unsigned(waitMs), 0);
    api->timeout_new(api, &until, &Look::TimeUp, &look);
    avahi_simple_poll_loop(look.poll);
    if (look.failed && error)
        *error = DaemonError(look.failure);
    // Freeing the client frees its browser, resolvers and timeout.
    avahi_client_free(look.client);
    avahi_simple_poll_free(look.poll);
    return look.found;
}

} // namespace veltra::service
