// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/records/json_reader.h"
#include "models/records/todo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <benchmark/benchmark.h>

// Reading a large task list as the service sends it: the JSON text to the list of records.
namespace {

// Each field follows from the index alone, so a given count gives the same bytes on every run and
// timings can be compared. A count of zero gives an empty array.
QByteArray makeAnswer(int count) {
    QJsonArray array;
    for (int i = 0; i < count; ++i) {
        // The remainders vary the records: priority cycles through 1, 2, 3, every fifth task is
        // completed, and due dates run from 3 March to 1 April 2025 before repeating at the 31st
        // record.
        QJsonObject json{{"id", i + 1},
                         {"title", QStringLiteral("Task %1").arg(i + 1)},
                         {"notes", "Bring the printed copies and the spare cable."},
                         {"category", 3},
                         {"category_name", "Work"},
                         {"category_color", "#14b8a6"},
                         {"priority", i % 3 + 1},
                         {"priority_label", "Medium"},
                         {"due_date", QDate(2025, 3, 3).addDays(i % 30).toString(Qt::ISODate)},
                         {"due_time", "09:30"},
                         {"completed", i % 5 == 0},
                         {"auto_complete", false},
                         {"estimated_minutes", 45},
                         {"access", "owner"},
                         {"is_shared", false},
                         {"owner_name", QJsonValue::Null}};
        // One record in four carries nested arrays, 250 of 1,000, so the reader also meets records
        // where these keys are absent.
        if (i % 4 == 0) {
            json.insert("reminders",
                        QJsonArray{QJsonObject{{"id", i}, {"remind_at", "2025-03-05T08:00:00.000Z"}}});
            json.insert("attachments", QJsonArray{QJsonObject{{"id", i},
                                                              {"name", "notes.pdf"},
                                                              {"size_bytes", 120000},
                                                              {"size_label", "117 KB"},
                                                              {"content_type", "application/pdf"},
                                                              {"url", "https://api.brenu.app/files/1"}}});
        }
        array.append(json);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

void BM_parseTasks(benchmark::State& state) {
    // Built before the loop, so making the text is not timed.
    const QByteArray answer = makeAnswer(int(state.range(0)));
    for (auto _ : state) {
        // The document and the list are made and destroyed within each pass, so freeing them is
        // part of the measured time.
        const QJsonDocument document = QJsonDocument::fromJson(answer);
        QList<Todo> todos = recordsFromJsonArray<Todo>(document.array(), "task");
        benchmark::DoNotOptimize(todos);
    }
    // Widened to 64 bits before multiplying, as passes times text size can outgrow an int.
    state.SetBytesProcessed(qint64(state.iterations()) * answer.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_parseTasks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// The share of the JSON reader alone, to tell it from the records' own work.
void BM_parseDocumentOnly(benchmark::State& state) {
    // The same text as BM_parseTasks/10000 reads, so the difference between the two times is
    // roughly the cost of building the records.
    const QByteArray answer = makeAnswer(int(state.range(0)));
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(answer);
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_parseDocumentOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
