-- The table of the support database that receives the error reports (SQL Server). The error
-- dialog fills the columns from AppID to IsFinished; the others take their defaults.
CREATE TABLE tbError (
    ID               INT IDENTITY(1, 1) NOT NULL PRIMARY KEY,
    AppID            INT NOT NULL DEFAULT 0,
    AppVersion       NVARCHAR(50) NULL,
    ErrorNumber      NVARCHAR(50) NULL,
    ErrorSource      NVARCHAR(255) NULL,
    ErrorModul       NVARCHAR(255) NULL,
    ErrorDescription NVARCHAR(MAX) NULL,
    OSVersion        NVARCHAR(100) NULL,
    OSServicePatch   NVARCHAR(100) NULL,
    OSSystem         NVARCHAR(255) NULL,
    CPUType          NVARCHAR(255) NULL,
    CPUSpeed         NVARCHAR(50) NULL,
    MemTotal         NVARCHAR(100) NULL,
    MemFree          NVARCHAR(100) NULL,
    IsFinished       BIT NOT NULL DEFAULT 0,
    Received         DATETIME NOT NULL DEFAULT GETDATE()
);
