// A program over fake services with an empty data folder holding `settings`.
#pragma once

#include "core/program.h"
#include "fake_services.h"

#include <QDir>
#include <QTemporaryDir>

struct ProgramEnv {
    fakes::FakeServices fakes;
    platform::Services services = fakes.services();
    core::Program prog{services};
    QTemporaryDir dir;

    ProgramEnv()
    {
        prog.g.strDataPath = dir.path();
        QDir(dir.path()).mkpath(QStringLiteral("settings"));
        prog.g.strOptionsIni = dir.path() + QStringLiteral("/settings/options.ini");
    }
};
