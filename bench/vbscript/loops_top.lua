-- The same program as loops_top.vbs, in the chunk's own variables.
local function mix(a, b)
  return (a * 3 + b) % 1000
end

local n = tonumber(arg[1])
local total, count = 0, 0
local parts = {}
for i = 0, 99 do
  parts[i] = 0
end
for i = 1, n do
  local s = "item" .. (i % 100)
  count = count + #s
  parts[i % 100] = parts[i % 100] + i % 7
  total = total + mix(i, total)
end
print(total .. " " .. count .. " " .. parts[5])
