-- The same program as strings_top.vbs, in the chunk's own variables.
local n = tonumber(arg[1])
local s = ""
local count = 0
for i = 1, n do
  s = s .. "w" .. (i % 97) .. ","
  if #s > 200 then
    local pos = string.find(s, "w42,", 1, true) or 0
    if pos > 0 then
      count = count + pos
    end
    s = string.sub(s, 101)
  end
end
print(count .. " " .. #s .. " " .. string.upper(string.sub(s, 1, 10)))
