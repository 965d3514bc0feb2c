#pragma once

// The situation in which a logon form is shown.
enum TFormUseMode { fumConfig, fumSingleLogon, fumMultiLogon, fumSwitchLogon };
